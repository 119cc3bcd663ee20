#pragma once

#include "platform/adnet/ad_network.hpp"
#include "platform/core/notification.hpp"

#include <string>

namespace platform {

// The network's one rewarded video. A shown video no longer reports itself loaded until another load
// completes.
class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    virtual void LoadAd(const AdRequest& request, const std::string& adUnit) = 0;
    virtual bool IsLoaded() const = 0;
    // Nothing unless loaded.
    virtual void Show() = 0;

    // Raised when the player has watched the video to its end.
    Notification<RewardBasedVideoAd&, const Reward&> OnAdRewarded;
    // Raised when the video leaves the screen, rewarded or not.
    Notification<RewardBasedVideoAd&, const AdEventArgs&> OnAdClosed;
};

}  // namespace platform
