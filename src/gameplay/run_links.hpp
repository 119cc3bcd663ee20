#pragma once

#include "platform/core/service.hpp"

#include <functional>

namespace platform {
class World;
}

namespace game {

// How the run reaches the ad manager until that class exists. The slot stands for one direct call
// through its static instance and goes when ads/ad_mob_manager.hpp lands, guarded by `if (instance)`.
// A slot left empty, or no links at all, stands for an absent instance: no interstitial.
class RunLinks : public platform::Service {
public:
    explicit RunLinks(platform::World&) {}

    std::function<void()> showInterstitial;  // AdMobManager::instance->ShowInterstitial()

    // The links of `world`, or null when no subsystem has installed any.
    static RunLinks* Of(platform::World& world);
};

}  // namespace game
