#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace platform {
class LoadContext;
template <class S>
class StructFields;
class World;
}  // namespace platform

namespace game {

// The advertising identifiers of the build, from the "ads" section of config.json (RegisterAds adds it,
// and it is read with the rest of the file when the world is built): the application, the game's own
// ad units for production, the network's sample units for test mode, and the test device.
struct AdIdentifiers {
    struct Units {
        static void Describe(platform::StructFields<Units>& s);

        std::string banner;
        std::string interstitial;
        std::string rewardedVideo;
    };

    static void Describe(platform::StructFields<AdIdentifiers>& s);

    std::string applicationId;
    std::string testDevice;  // 32 lowercase hexadecimal digits
    Units production;
    Units sample;

    // The "ads" section where `ctx` stands; throws LoadError for a missing or malformed identifier.
    static AdIdentifiers FromJson(const nlohmann::json& ads, platform::LoadContext& ctx);
    // The world's, as its configuration holds them; throws LoadError when config.json has none.
    static AdIdentifiers Of(const platform::World& world);
};

}  // namespace game
