/*
 * Queues the rewarded video's load and shows it with a running length, passing the screen's
 * outcome on as notifications.
 */
#include "platform/adnet/local_rewarded_video.hpp"

#include "platform/adnet/local_ad_network.hpp"

namespace platform {

void LocalRewardedVideo::LoadAd(const AdRequest& request, const std::string& adUnit) {
    network.StartLoad(load, "rewarded video", adUnit, request);
}

void LocalRewardedVideo::Show() {
    if (!IsLoaded()) return;
    AdScreen::Content content;
    content.picture = network.NextPicture();
    content.closePicture = network.Picture(network.Settings().closeButtonPicture);
    content.test = load->test;
    content.rewardAfter = network.Settings().VideoLengthSeconds();
    // Capturing the raw pointer works because the network owns both this video and the screen that
    // holds the handlers.
    content.rewarded = [this] { OnAdRewarded.Raise(*this, Reward{"reward", 1}); };
    content.closed = [this] { OnAdClosed.Raise(*this, AdEventArgs{}); };
    if (network.ShowScreen(std::move(content))) load->stage = AdLoad::Stage::Shown;
}

}  // namespace platform
