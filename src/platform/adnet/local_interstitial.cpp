/*
 * Queues an interstitial's load with the network and, once loaded, puts it on the shared screen
 * with a delayed close button.
 */
#include "platform/adnet/local_interstitial.hpp"

#include "platform/adnet/local_ad_network.hpp"

namespace platform {

void LocalInterstitial::LoadAd(const AdRequest& request) { network.StartLoad(load, "interstitial", adUnit, request); }

void LocalInterstitial::Show() {
    if (!IsLoaded()) return;
    AdScreen::Content content;
    content.picture = network.NextPicture();
    content.closePicture = network.Picture(network.Settings().closeButtonPicture);
    content.test = load->test;
    content.closeAfter = network.Settings().CloseButtonDelaySeconds();
    // The game may drop this object as soon as it is closed.
    std::weak_ptr<LocalInterstitial> self = weak_from_this();
    content.closed = [self] {
        if (auto ad = self.lock()) ad->OnAdClosed.Raise(*ad, AdEventArgs{});
    };
    // A refused screen leaves the load as it was, so Show can be tried again once the other
    // advertisement has gone.
    if (network.ShowScreen(std::move(content))) load->stage = AdLoad::Stage::Shown;
}

}  // namespace platform
