#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace platform {

// What the local game-services platform offers and how it looks, from the "services" object of
// config.json. Every field is optional.
struct ServicesSettings {
    struct Entry {
        std::string id;
        std::string name;
        std::string description;
    };

    // Seconds from a request to its completion, counted in unscaled game time.
    double latency = 0.15;
    // The name of the device's local account.
    std::string player = "Player";
    std::vector<Entry> leaderboards;
    std::vector<Entry> achievements;
    // Pictures of the platform's screens, relative to the assets folder; empty draws plain colours.
    std::string panelSprite;
    std::string primaryButtonSprite;
    std::string secondaryButtonSprite;

    // Throws LoadError naming `file` and the JSON path of a field that is not as expected.
    static ServicesSettings FromJson(const nlohmann::json& services, const std::string& file);

    const Entry* FindLeaderboard(const std::string& id) const;
    const Entry* FindAchievement(const std::string& id) const;
};

}  // namespace platform
