#pragma once

#include "platform/core/service.hpp"

#include <optional>
#include <string>

namespace platform {

class World;

// What the command line says about the game-services platform, over the "services" entry of config.json:
// the online server to use (an empty address: the device's own platform).
class ServicesChoice : public Service {
public:
    explicit ServicesChoice(World&) {}

    std::optional<std::string> url;
};

}  // namespace platform
