#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace platform {

class LoadContext;

// The "scenes" list of config.json: the scene files in the order of their build indexes.
struct SceneBuildList {
    std::vector<std::string> files;

    // Reads the list where `ctx` stands. Throws LoadError for a list that is empty or holds anything but
    // file paths.
    static SceneBuildList FromJson(const nlohmann::json& scenes, LoadContext& ctx);
};

}  // namespace platform
