#pragma once

#include <nlohmann/json.hpp>

namespace platform {

class LoadContext;

// The "offline" flag of config.json: the game runs cut off from every network (as with --offline).
struct OfflineSetting {
    bool offline = false;

    // Reads the flag where `ctx` stands. Throws LoadError for anything but true or false.
    static OfflineSetting FromJson(const nlohmann::json& offline, LoadContext& ctx);
};

}  // namespace platform
