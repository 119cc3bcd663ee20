#pragma once

#include "platform/core/service.hpp"

#include <functional>
#include <optional>

namespace platform {
class World;
}

namespace game {

// How the game reaches the saved record, the game-services gateway and the ad manager until those
// classes exist. Each slot stands for one direct call through a static instance and goes when its class
// lands (persistence/save_manager.hpp, persistence/play_games_script.hpp, ads/ad_mob_manager.hpp); the
// class then comes with the call, guarded by `if (instance)`. A slot left empty, or no links at all,
// stands for an absent instance: no record (so no extra life and no best score to beat), nothing
// loaded, saved or reported, no interstitial.
class RunLinks : public platform::Service {
public:
    explicit RunLinks(platform::World&) {}

    std::function<void()> loadRecord;               // PlayGamesScript::Instance->Load()
    std::function<void()> saveRecord;               // PlayGamesScript::Instance->Save()
    std::function<void(int)> addScore;              // PlayGamesScript::Instance->AddScore(score)
    std::function<std::optional<int>()> extraLife;  // SaveManager::instance->State.extraLife
    std::function<void(int)> setExtraLife;
    std::function<std::optional<int>()> highscore;  // SaveManager::instance->State.Highscore
    std::function<void(int)> setHighscore;
    std::function<void()> showInterstitial;         // AdMobManager::instance->ShowInterstitial()

    // The links of `world`, or null when no subsystem has installed any.
    static RunLinks* Of(platform::World& world);
};

}  // namespace game
