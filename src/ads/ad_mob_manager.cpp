/*
 * Loads a banner, an interstitial and a rewarded video at the start, and shows the last two on
 * request if they have loaded. Start reads the identifiers before anything else, because the
 * requests are built from them. The end of a run shows the interstitial, and closing it loads a
 * new one for the next time. A reward is only announced through RunEvents, so the extra life
 * itself is granted elsewhere.
 */
#include "ads/ad_mob_manager.hpp"

#include "events/run_events.hpp"
#include "persistence/save_manager.hpp"
#include "platform/adnet/banner_view.hpp"
#include "platform/adnet/interstitial_ad.hpp"
#include "platform/adnet/reward_based_video_ad.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/ui/button.hpp"

namespace game {

namespace {

// Counted from the request for the banner, not from the moment it appears.
constexpr float kBannerSeconds = 10;

}  // namespace

void AdMobManager::Describe(platform::TypeBuilder<AdMobManager>& t) {
    // PrepareBanner schedules RemoveBanner by its text, so the name there and the one registered
    // here must stay alike.
    t.Field("publishingApp", &AdMobManager::publishingApp)
        .Field("rewardButton", &AdMobManager::rewardButton)
        .Handler("ShowInterstitial", &AdMobManager::ShowInterstitial)
        .Handler("DiplayRewardVideo", &AdMobManager::DiplayRewardVideo)
        .Handler("RemoveBanner", &AdMobManager::RemoveBanner);
}

// Only the manager in use shows the interstitial of a run's end.
void AdMobManager::OnCreate() {
    if (instance) return;
    instance = this;
    world().DontDestroyOnLoad(gameObject());
    RunEvents::Of(world()).runEnding.Subscribe(*this, [this] { ShowInterstitial(); });
}

void AdMobManager::Start() {
    // Throws LoadError when there are no identifiers, before any ad is requested.
    ids = AdIdentifiers::Of(world());
    platform::AdNetwork& network = platform::AdNetwork::Of(world());
    if (publishingApp) network.Initialize(ids.applicationId);
    platform::Log::Info("iniciou");
    PrepareBanner();
    PrepareInterstitial();
    PrepareRewardVideo();
    rewardVideoAd = &network.RewardBasedVideo();
    // Subscribed once, as the network hands out a reference to its rewarded video; interstitials
    // are created anew and each needs its own subscription.
    rewardVideoAd->OnAdRewarded.Subscribe(
        *this, [this](platform::RewardBasedVideoAd& sender, const platform::Reward& reward) {
            OnRewardVideoRewarded(sender, reward);
        });
}

platform::AdRequest AdMobManager::Request() const {
    // A publishing build names no test device; any other build sends the configured one with each
    // request.
    return platform::AdNetwork::Of(world()).BuildRequest(publishingApp ? std::nullopt
                                                                       : std::optional<std::string>(ids.testDevice));
}

void AdMobManager::PrepareBanner() {
    banner = platform::AdNetwork::Of(world()).CreateBanner(Units().banner, platform::AdSize::Banner(),
                                                          platform::AdPosition::BottomLeft);
    banner->LoadAd(Request());
    Invoke("RemoveBanner", kBannerSeconds);
}

void AdMobManager::RemoveBanner() {
    // OnDestroy also comes here, possibly before Start has made a banner.
    if (banner) banner->Destroy();
}

void AdMobManager::OnDestroy() { RemoveBanner(); }

void AdMobManager::PrepareInterstitial() {
    interstitialAd = platform::AdNetwork::Of(world()).CreateInterstitial(Units().interstitial);
    // Subscribed before loading, so that no close of this ad can be missed.
    interstitialAd->OnAdClosed.Subscribe(
        *this, [this](platform::InterstitialAd& sender, const platform::AdEventArgs& args) {
            OnInterstitialClosed(sender, args);
        });
    interstitialAd->LoadAd(Request());
}

void AdMobManager::OnInterstitialClosed(platform::InterstitialAd&, const platform::AdEventArgs&) {
    PrepareInterstitial();
}

void AdMobManager::PrepareRewardVideo() {
    rewardVideoAd = &platform::AdNetwork::Of(world()).RewardBasedVideo();
    rewardVideoAd->LoadAd(Request(), Units().rewardedVideo);
}

// The record takes the extra life, then the gateway saves it. Without a save manager (a video shown by
// another component) there is no record to go to, and the gateway saves nothing either.
void AdMobManager::OnRewardVideoRewarded(platform::RewardBasedVideoAd&, const platform::Reward&) {
    RunEvents::Of(world()).rewardEarned.Raise();
}

void AdMobManager::ShowInterstitial() {
    // An ad that is not ready is skipped, not waited for, so a run's end is never held up.
    if (interstitialAd && interstitialAd->IsLoaded()) interstitialAd->Show();
}

void AdMobManager::DiplayRewardVideo() {
    if (rewardVideoAd && rewardVideoAd->IsLoaded()) rewardVideoAd->Show();
}

bool AdMobManager::CanWatchRewardVideo() const {
    // Offered only at zero extra lives: with one in hand, or with no save manager to ask, the
    // answer is no.
    return SaveManager::instance && SaveManager::instance->State.extraLife == 0;
}

}  // namespace game
