#pragma once

#include "platform/core/service.hpp"

#include <functional>
#include <optional>

namespace platform {
class World;
}

namespace game {

// How a run reaches the saved record, the game-services gateway and the ad manager, which belong to
// other subsystems. Those install the slots (reaching their own instances anew at every call); a slot
// left empty, or no links at all, stands for an absent instance: no record (so no extra life and no
// best score to beat), nothing loaded, saved or reported, no interstitial.
class RunLinks : public platform::Service {
public:
    explicit RunLinks(platform::World&) {}

    std::function<void()> loadRecord;                 // ask for a cloud load of the record
    std::function<void()> saveRecord;                 // ask for a cloud save of the record
    std::function<void(int)> addScore;                // report a new best score to the leaderboard
    std::function<std::optional<int>()> extraLife;    // the record's extraLife, none without a record
    std::function<void(int)> setExtraLife;
    std::function<std::optional<int>()> highscore;    // the record's Highscore, none without a record
    std::function<void(int)> setHighscore;
    std::function<void()> showInterstitial;

    // The links of `world`, or null when no subsystem has installed any.
    static RunLinks* Of(platform::World& world);
};

}  // namespace game
