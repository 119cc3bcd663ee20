#pragma once

#include "ads/ad_identifiers.hpp"
#include "platform/adnet/ad_network.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

#include <memory>
#include <optional>
#include <string>

namespace platform {
class BannerView;
class Button;
class InterstitialAd;
class RewardBasedVideoAd;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Owns the game's advertisements: a banner for the first 10 seconds of its start, an interstitial for
// the end of each run, renewed each time one is closed, and the shared rewarded video, whose reward is
// raised for the record to take as an extra life and the gateway to save. publishingApp picks
// production (the game's own units, the network initialised with the application) or test mode (the
// sample units, every request carrying the test device, the network never initialised). The first
// manager is the instance and survives scene loads; a later one stays with its scene but still starts
// and requests its own advertisements.
class AdMobManager : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<AdMobManager>& t);

    static inline platform::Ref<AdMobManager> instance;

    bool publishingApp = false;
    platform::Ref<platform::Button> rewardButton;
    std::shared_ptr<platform::BannerView> banner;
    std::shared_ptr<platform::InterstitialAd> interstitialAd;
    platform::RewardBasedVideoAd* rewardVideoAd = nullptr;

    // Shows the interstitial when it has loaded; otherwise nothing.
    void ShowInterstitial();
    // Shows the rewarded video when it has loaded; otherwise nothing.
    void DiplayRewardVideo();
    // Whether the record can take an extra life; whether a video has loaded is not asked.
    bool CanWatchRewardVideo() const;

    void RemoveBanner();
    void OnInterstitialClosed(platform::InterstitialAd& sender, const platform::AdEventArgs& args);
    void OnRewardVideoRewarded(platform::RewardBasedVideoAd& sender, const platform::Reward& reward);

    void OnCreate() override;
    void Start() override;
    // The banner goes with its manager: a manager left with its scene before its 10 seconds are up
    // takes its timed removal with it, and the banner, which the network keeps across scenes, would
    // otherwise stay for good.
    void OnDestroy() override;

private:
    void PrepareBanner();
    void PrepareInterstitial();
    void PrepareRewardVideo();
    const AdIdentifiers::Units& Units() const { return publishingApp ? ids.production : ids.sample; }
    platform::AdRequest Request() const;

    AdIdentifiers ids;
};

}  // namespace game
