#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace platform {

// How the local ad network behaves and what it shows, from the "adNetwork" object of config.json. Every
// field is optional.
struct AdNetworkSettings {
    // Seconds from a load to the advertisement being ready, counted in unscaled game time.
    double loadDelay = 1.5;
    // Seconds an interstitial stays up before its close button appears.
    double closeButtonDelay = 1.0;
    // Seconds a rewarded video runs before it grants its reward.
    double videoLength = 5.0;
    // Pictures relative to the assets folder: the banner's, and the full-screen advertisements' in turn.
    // Empty draws plain colours.
    std::string bannerPicture;
    std::vector<std::string> pictures;
    std::string closeButtonPicture;

    // Throws LoadError naming `file` and the JSON path of a field that is not as expected.
    static AdNetworkSettings FromJson(const nlohmann::json& adNetwork, const std::string& file);
};

}  // namespace platform
