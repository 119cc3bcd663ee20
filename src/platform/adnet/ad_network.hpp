#pragma once

#include "platform/adnet/ad_network_settings.hpp"

#include <memory>
#include <optional>
#include <string>

namespace platform {

class BannerView;
class InterstitialAd;
class RewardBasedVideoAd;
class World;

// One advertisement request: built for one load. A request that names a test device asks for test
// advertisements only.
struct AdRequest {
    std::optional<std::string> testDevice;
};

// A banner's size in density-independent pixels.
struct AdSize {
    int width = 0;
    int height = 0;

    // The network's standard banner.
    static constexpr AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

// What a rewarded video grants; the game does not look inside.
struct Reward {
    std::string type;
    double amount = 0;
};

// Arguments of an advertisement's events; nothing is passed in them yet.
struct AdEventArgs {};

// The advertising network: banners, interstitials and the one shared rewarded video. Loads complete
// later, by themselves; nothing reports a failed load, which only shows as an is-loaded query answering
// false. Events are raised on the main thread, during a frame. A networked SDK can take the local
// network's place behind this interface.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // The world's network: BuildWorld makes it; a world made by hand gets the local network with the
    // default settings at its first use.
    static AdNetwork& Of(World& world);
    // Makes the world's network, the local one, from the "adNetwork" section.
    static AdNetwork& Create(World& world, AdNetworkSettings settings);
    // Makes `network` the world's network, in place of the one it had, if any.
    static AdNetwork& Install(World& world, std::unique_ptr<AdNetwork> network);

    // Nothing waits for it and no completion is reported.
    virtual void Initialize(const std::string& applicationId) = 0;
    virtual AdRequest BuildRequest(std::optional<std::string> testDevice) = 0;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnit, AdSize size, AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnit) = 0;
    // The same object on every call.
    virtual RewardBasedVideoAd& RewardBasedVideo() = 0;
};

}  // namespace platform
