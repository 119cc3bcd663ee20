#pragma once

#include "platform/adnet/ad_network.hpp"
#include "platform/core/notification.hpp"

namespace platform {

// A full-screen advertisement, shown at most once: after it has been shown it no longer reports itself
// loaded, and a new object serves the next one.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Nothing unless loaded.
    virtual void Show() = 0;

    // Raised once, when the player closes the shown advertisement.
    Notification<InterstitialAd&, const AdEventArgs&> OnAdClosed;
};

}  // namespace platform
