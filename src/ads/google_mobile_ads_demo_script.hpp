#pragma once

#include "ads/ad_identifiers.hpp"
#include "platform/adnet/ad_network.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

#include <memory>

namespace platform {
class InterstitialAd;
class RewardBasedVideoAd;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// A smaller ad component for binding to buttons: an interstitial of the game's production unit and the
// shared rewarded video of the sample unit, in either mode. It grants no reward of its own: a reward
// earned through the shared video reaches the handlers the ad manager subscribed.
class GoogleMobileAdsDemoScript : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<GoogleMobileAdsDemoScript>& t);

    std::shared_ptr<platform::InterstitialAd> interstitialAd;
    static inline platform::Ref<GoogleMobileAdsDemoScript> instance;
    platform::RewardBasedVideoAd* rewardVideoAd = nullptr;
    bool publishingApp = false;

    void DiplayRewardVideo();
    // Shows the interstitial when it has loaded, otherwise asks for a new one.
    void LoadIntestellarAds();
    void ShowAchievements();
    void HandleOnAdClosed(platform::InterstitialAd& sender, const platform::AdEventArgs& args);

    void Start() override;

private:
    void PrepareRewardVideo();
    void PrepareInterstitial();
    platform::AdRequest Request() const;

    AdIdentifiers ids;
};

}  // namespace game
