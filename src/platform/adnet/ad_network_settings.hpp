#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace platform {

class LoadContext;
template <class S>
class StructFields;

// How the local ad network behaves and what it shows, from the "adNetwork" object of config.json. Every
// field is optional.
struct AdNetworkSettings {
    static void Describe(StructFields<AdNetworkSettings>& s);

    // Milliseconds from a load to the advertisement being ready, counted in unscaled game time.
    double loadDelayMs = 1500;
    // Milliseconds an interstitial stays up before its close button appears.
    double closeButtonDelayMs = 1000;
    // Milliseconds a rewarded video runs before it grants its reward.
    double videoLengthMs = 5000;
    // Pictures relative to the assets folder: the banner's, and the full-screen advertisements' in turn.
    // Empty draws plain colours.
    std::string bannerPicture;
    std::vector<std::string> pictures;
    std::string closeButtonPicture;

    // Reads the "adNetwork" object, where `ctx` stands (null gives the defaults). Throws LoadError
    // naming the file and the JSON path of a field that is not as expected.
    static AdNetworkSettings FromJson(const nlohmann::json& adNetwork, LoadContext& ctx);

    double LoadDelaySeconds() const { return loadDelayMs / 1000.0; }
    double CloseButtonDelaySeconds() const { return closeButtonDelayMs / 1000.0; }
    double VideoLengthSeconds() const { return videoLengthMs / 1000.0; }
};

}  // namespace platform
