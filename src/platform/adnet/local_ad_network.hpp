#pragma once

#include "platform/adnet/ad_load.hpp"
#include "platform/adnet/ad_network.hpp"
#include "platform/adnet/ad_network_settings.hpp"
#include "platform/adnet/ad_screen.hpp"
#include "platform/core/frame_hook.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class LocalRewardedVideo;
class Sprite;

// An ad network that does the whole job on the device: its advertisements are pictures of the game's
// assets, loaded after the configured delay of unscaled game time (never while the game is offline) and
// shown as real screens over the game (see AdScreen). Every initialise and every load leaves one log line
// naming its mode and identifiers; a request without a test device is a production one, and its line
// names no test device.
class LocalAdNetwork : public AdNetwork, public FrameHook {
public:
    LocalAdNetwork(World& world, AdNetworkSettings settings);
    ~LocalAdNetwork() override;
    LocalAdNetwork(const LocalAdNetwork&) = delete;
    LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

    void Initialize(const std::string& applicationId) override;
    AdRequest BuildRequest(std::optional<std::string> testDevice) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& adUnit, AdSize size, AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnit) override;
    RewardBasedVideoAd& RewardBasedVideo() override;

    // Completes the loads that are due and runs the shown screen's clock.
    void Input(World&) override;

    bool IsInitialized() const { return initialized; }
    bool IsScreenShown() const { return screen.IsShown(); }
    const AdNetworkSettings& Settings() const { return settings; }

    // Used by the network's own advertisements.
    void StartLoad(const std::shared_ptr<AdLoad>& load, const char* kind, const std::string& adUnit,
                   const AdRequest& request);
    // The next of the configured full-screen pictures, in turn; null without any.
    std::shared_ptr<Sprite> NextPicture();
    std::shared_ptr<Sprite> Picture(const std::string& path) const;
    // Only one full-screen advertisement at a time: false when another is up.
    bool ShowScreen(AdScreen::Content content);
    World& GetWorld() const { return world; }

private:
    struct Pending {
        double due;
        std::uint64_t ticket;
        std::weak_ptr<AdLoad> load;
    };

    bool Offline() const;

    World& world;
    AdNetworkSettings settings;
    AdScreen screen;
    std::unique_ptr<LocalRewardedVideo> rewardedVideo;
    std::vector<Pending> pending;
    std::uint64_t tickets = 0;
    std::size_t nextPicture = 0;
    bool initialized = false;
};

}  // namespace platform
