#pragma once

#include "platform/adnet/ad_load.hpp"
#include "platform/adnet/banner_view.hpp"
#include "platform/core/ref.hpp"

#include <memory>
#include <string>

namespace platform {

class GameObject;
class LocalAdNetwork;

// The local network's banner: a picture of its size at its place on the screen, over the game's own
// interface but under the full-screen advertisements, shown when its load completes. It takes no touches.
class LocalBanner : public BannerView {
public:
    static constexpr const char* kRootName = "AdNetworkBanner";

    LocalBanner(LocalAdNetwork& network, std::string adUnit, AdSize size, AdPosition position);

    void LoadAd(const AdRequest& request) override;
    void Destroy() override;
    bool IsOnScreen() const { return static_cast<bool>(view); }

private:
    void Appear();

    LocalAdNetwork& network;
    std::string adUnit;
    AdSize size;
    AdPosition position;
    std::shared_ptr<AdLoad> load = std::make_shared<AdLoad>();
    Ref<GameObject> view;
    bool destroyed = false;
};

}  // namespace platform
