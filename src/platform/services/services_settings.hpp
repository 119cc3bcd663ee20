#pragma once

#include "platform/services/translated_text.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace platform {

class LoadContext;
template <class S>
class StructFields;

// What the game-services platform offers, where an online one is, and how its screens look, from the "services" object of
// config.json. Every field is optional.
struct ServicesSettings {
    // A leaderboard or an achievement: its identifier, and the name and description its screen shows in
    // the device's language (the name is the identifier when the file gives none).
    struct Entry {
        static void Describe(StructFields<Entry>& s);

        std::string id;
        TranslatedText name;
        TranslatedText description;
    };

    static void Describe(StructFields<ServicesSettings>& s);

    // Milliseconds from a request to its completion, counted in unscaled game time.
    double latencyMs = 150;
    // The online server's address; empty: the device's own platform.
    std::string url;
    // Limits of one request to the online server: to connect, and from start to end.
    int connectTimeoutMs = 3000;
    int timeoutMs = 10000;
    // The name of the device's local account; its English form is the one its scores are kept under,
    // so that they stay the player's own whatever the language.
    TranslatedText player{"Player"};
    std::vector<Entry> leaderboards;
    std::vector<Entry> achievements;
    // Pictures of the platform's screens, relative to the assets folder; empty draws plain colours.
    std::string panelSprite;
    std::string primaryButtonSprite;
    std::string secondaryButtonSprite;

    // Reads the "services" object, where `ctx` stands (null gives the defaults). Throws LoadError naming
    // the file and the JSON path of a field that is not as expected, or of an identifier used twice.
    static ServicesSettings FromJson(const nlohmann::json& services, LoadContext& ctx);

    double LatencySeconds() const { return latencyMs / 1000.0; }
    const Entry* FindLeaderboard(const std::string& id) const;
    const Entry* FindAchievement(const std::string& id) const;
};

}  // namespace platform
