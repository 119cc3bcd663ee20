#pragma once

#include <string>

namespace platform {
template <class S>
class StructFields;
class World;
}  // namespace platform

namespace game {

// The advertising identifiers of the build, from the "ads" object of config.json: the application, the
// game's own ad units for production, the network's sample units for test mode, and the test device.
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

    // Read from the world's assets; throws LoadError for a missing or malformed identifier.
    static AdIdentifiers Of(platform::World& world);
};

}  // namespace game
