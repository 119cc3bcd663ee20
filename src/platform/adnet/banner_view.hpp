#pragma once

#include "platform/adnet/ad_network.hpp"

namespace platform {

// A banner: on screen from the end of its load until it is destroyed.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    // Takes the banner off the screen, or keeps a pending load from ever showing it.
    virtual void Destroy() = 0;
};

}  // namespace platform
