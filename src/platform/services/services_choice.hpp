#pragma once

#include "platform/core/service.hpp"

#include <optional>
#include <string>

namespace platform {

class World;

// What the command line says about the game-services platform, over the "services" entry of config.json:
// the online server to use (an empty address: the device's own platform) and a transfer code that signs
// this device in to another device's account.
class ServicesChoice : public Service {
public:
    explicit ServicesChoice(World&) {}

    std::optional<std::string> url;
    std::string transferCode;
};

}  // namespace platform
