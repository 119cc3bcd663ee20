#pragma once

#include "platform/adnet/ad_load.hpp"
#include "platform/adnet/reward_based_video_ad.hpp"

#include <memory>

namespace platform {

class LocalAdNetwork;

// The local network's one rewarded video: a picture with a countdown on the network's screen; the
// reward comes when the countdown ends, and closing it before then grants nothing.
class LocalRewardedVideo : public RewardBasedVideoAd {
public:
    explicit LocalRewardedVideo(LocalAdNetwork& network) : network(network) {}

    void LoadAd(const AdRequest& request, const std::string& adUnit) override;
    bool IsLoaded() const override { return load->IsLoaded(); }
    void Show() override;

private:
    LocalAdNetwork& network;
    std::shared_ptr<AdLoad> load = std::make_shared<AdLoad>();
};

}  // namespace platform
