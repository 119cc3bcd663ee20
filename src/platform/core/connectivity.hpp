#pragma once

#include "platform/core/service.hpp"

namespace platform {

class World;

// Whether the game runs cut off from every network: set once by the runner (the "offline" setting of
// config.json, or --offline), obeyed by the game-services platform, the ad network and the reachability
// check.
class Connectivity : public Service {
public:
    explicit Connectivity(World&) {}

    bool offline = false;
};

}  // namespace platform
