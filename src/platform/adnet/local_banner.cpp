#include "platform/adnet/local_banner.hpp"

#include "platform/adnet/local_ad_network.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/device/system_texts.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_system.hpp"

namespace platform {

namespace {

// Over the game's canvases, under the full-screen advertisements and the game-services screens.
constexpr int kBannerSortingOrder = 29000;
// Banners are sized in density-independent pixels, at a phone's 360x640 of them; on other screens they
// scale as the game's interface does, so that the standard banner keeps its share of the game's area.
constexpr Vec2 kScreenDp{360, 640};

Vec2 Anchor(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return {0.5f, 1};
        case AdPosition::Bottom: return {0.5f, 0};
        case AdPosition::TopLeft: return {0, 1};
        case AdPosition::TopRight: return {1, 1};
        case AdPosition::BottomLeft: return {0, 0};
        case AdPosition::BottomRight: return {1, 0};
    }
    return {0, 0};
}

}  // namespace

LocalBanner::LocalBanner(LocalAdNetwork& network, std::string adUnit, AdSize size, AdPosition position)
    : network(network), adUnit(std::move(adUnit)), size(size), position(position) {
    load->onLoaded = [this] { Appear(); };
}

void LocalBanner::LoadAd(const AdRequest& request) {
    if (destroyed) return;
    network.StartLoad(load, "banner", adUnit, request);
}

void LocalBanner::Appear() {
    if (destroyed || view) return;
    World& world = network.GetWorld();
    GameObject& root = world.CreateObject(kRootName);
    world.DontDestroyOnLoad(root);
    auto& canvas = root.AddComponent<Canvas>();
    canvas.referenceResolution = kScreenDp;
    canvas.screenMatchMode = ScreenMatchMode::Expand;
    canvas.sortingOrder = kBannerSortingOrder;
    // Placed on the device's screen, as the network's banners are, bars beside the game included.
    canvas.wholeScreen = true;
    GameObject& banner = world.CreateObject("Banner");
    banner.transform.SetParent(&root.transform, false);
    auto& rt = banner.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = Anchor(position);
    rt.sizeDelta = {static_cast<float>(size.width), static_cast<float>(size.height)};
    auto& image = banner.AddComponent<Image>();
    image.sprite = network.Picture(network.Settings().bannerPicture);
    if (!image.sprite) image.color = {0.24f, 0.55f, 0.86f, 1};
    image.raycastTarget = false;
    if (load->test) {
        GameObject& mark = world.CreateObject("TestAd");
        mark.transform.SetParent(&banner.transform, false);
        auto& markRect = mark.AddComponent<RectTransform>();
        markRect.anchorMin = markRect.anchorMax = markRect.pivot = {0.5f, 1};
        markRect.anchoredPosition = {0, -2};
        markRect.sizeDelta = {140, 18};
        auto& label = mark.AddComponent<Text>();
        label.text = SystemTexts::Of(world)(SystemText::TestAd);
        label.fontSize = 14;
        label.color = {1.0f, 0.86f, 0.30f, 1};
        label.alignment = TextAnchor::MiddleCenter;
        // One line in every language and at every screen size: at small sizes glyphs round up in width
        // and the longest mark would break in two.
        label.wrap = false;
        label.outline = true;
        label.outlineColor = {0, 0, 0, 0.6f};
        label.outlineWidth = 1;
        label.raycastTarget = false;
    }
    // The game's interface lays out clear of it while it is shown.
    world.GetOrAddService<UiSystem>().AddCover(banner);
    view = &root;
}

void LocalBanner::Destroy() {
    destroyed = true;
    load->stage = AdLoad::Stage::Idle;
    ++load->ticket;  // a load still running never shows it
    if (GameObject* root = view.get(); root && !root->IsDestroyed()) network.GetWorld().Destroy(*root);
    view.reset();
}

}  // namespace platform
