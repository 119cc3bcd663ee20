#pragma once

#include "platform/adnet/ad_load.hpp"
#include "platform/adnet/interstitial_ad.hpp"

#include <memory>
#include <string>

namespace platform {

class LocalAdNetwork;

// The local network's interstitial: one picture on the network's screen, closed by its close button.
class LocalInterstitial : public InterstitialAd, public std::enable_shared_from_this<LocalInterstitial> {
public:
    LocalInterstitial(LocalAdNetwork& network, std::string adUnit) : network(network), adUnit(std::move(adUnit)) {}

    void LoadAd(const AdRequest& request) override;
    bool IsLoaded() const override { return load->IsLoaded(); }
    void Show() override;

private:
    LocalAdNetwork& network;
    std::string adUnit;
    std::shared_ptr<AdLoad> load = std::make_shared<AdLoad>();
};

}  // namespace platform
