/*
 * Start fetches the ad units, then loads a rewarded video and an interstitial, and the button
 * handlers later show whichever has finished loading. Both loads build their request from ids, so
 * ids must be filled before either Prepare call. Closing an interstitial is only logged; the next
 * one is requested by a LoadIntestellarAds call that finds none loaded.
 */
#include "ads/google_mobile_ads_demo_script.hpp"

#include "platform/adnet/interstitial_ad.hpp"
#include "platform/adnet/reward_based_video_ad.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/services/game_services.hpp"

namespace game {

void GoogleMobileAdsDemoScript::Describe(platform::TypeBuilder<GoogleMobileAdsDemoScript>& t) {
    t.Field("publishingApp", &GoogleMobileAdsDemoScript::publishingApp)
        .Handler("DiplayRewardVideo", &GoogleMobileAdsDemoScript::DiplayRewardVideo)
        .Handler("LoadIntestellarAds", &GoogleMobileAdsDemoScript::LoadIntestellarAds)
        .Handler("ShowAchievements", &GoogleMobileAdsDemoScript::ShowAchievements);
}

void GoogleMobileAdsDemoScript::Start() {
    if (!instance) instance = this;
    ids = AdIdentifiers::Of(world());
    if (publishingApp) platform::AdNetwork::Of(world()).Initialize(ids.applicationId);
    PrepareRewardVideo();
    PrepareInterstitial();
}

platform::AdRequest GoogleMobileAdsDemoScript::Request() const {
    // With publishingApp false the request names ids.testDevice; with it true the request names no
    // device.
    return platform::AdNetwork::Of(world()).BuildRequest(publishingApp ? std::nullopt
                                                                       : std::optional<std::string>(ids.testDevice));
}

void GoogleMobileAdsDemoScript::PrepareRewardVideo() {
    // The network hands out its shared video by reference, so this pointer is borrowed and never
    // freed here.
    rewardVideoAd = &platform::AdNetwork::Of(world()).RewardBasedVideo();
    rewardVideoAd->LoadAd(Request(), ids.sample.rewardedVideo);
}

void GoogleMobileAdsDemoScript::PrepareInterstitial() {
    interstitialAd = platform::AdNetwork::Of(world()).CreateInterstitial(ids.production.interstitial);
    interstitialAd->LoadAd(Request());
    // The subscription belongs to this one ad object, so each newly created interstitial needs its
    // own.
    interstitialAd->OnAdClosed.Subscribe(
        *this, [this](platform::InterstitialAd& sender, const platform::AdEventArgs& args) {
            HandleOnAdClosed(sender, args);
        });
}

void GoogleMobileAdsDemoScript::HandleOnAdClosed(platform::InterstitialAd&, const platform::AdEventArgs&) {
    platform::Log::Info("HandleAdClosed event received");
}

void GoogleMobileAdsDemoScript::DiplayRewardVideo() {
    // The null test covers a press that arrives before Start has set the pointer.
    if (rewardVideoAd && rewardVideoAd->IsLoaded()) rewardVideoAd->Show();
}

void GoogleMobileAdsDemoScript::LoadIntestellarAds() {
    if (interstitialAd && interstitialAd->IsLoaded()) {
        interstitialAd->Show();
    } else {
        // This press shows nothing; it takes another one, after the load has finished, to show the
        // ad.
        PrepareInterstitial();
    }
}

void GoogleMobileAdsDemoScript::ShowAchievements() { platform::GameServices::Of(world()).ShowAchievements(); }

}  // namespace game
