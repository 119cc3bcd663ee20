/*
 * Simulates an ad network with a queue of timed loads and one screen that its full-screen
 * advertisements share. StartLoad stamps a load with a fresh ticket and queues it; Input later
 * completes the loads that are due and then ticks the screen. The queue holds only weak pointers,
 * so an advertisement dropped by the game takes its load with it. A loaded advertisement fetches
 * its pictures here and asks ShowScreen for the screen.
 */
#include "platform/adnet/local_ad_network.hpp"

#include "platform/adnet/local_banner.hpp"
#include "platform/adnet/local_interstitial.hpp"
#include "platform/adnet/local_rewarded_video.hpp"
#include "platform/core/connectivity.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/render/sprite.hpp"

#include <algorithm>

namespace platform {

LocalAdNetwork::LocalAdNetwork(World& world, AdNetworkSettings settings)
    : world(world), settings(std::move(settings)), screen(world),
      rewardedVideo(std::make_unique<LocalRewardedVideo>(*this)) {
    // The hook is what gets Input called. The destructor removes it, so the world has to outlive
    // the network.
    world.AddHook(*this, FramePhase::Services);
}

LocalAdNetwork::~LocalAdNetwork() { world.RemoveHook(*this); }

void LocalAdNetwork::Initialize(const std::string& applicationId) {
    initialized = true;
    Log::Info("AdNetwork: initialise (production) application " + applicationId);
}

AdRequest LocalAdNetwork::BuildRequest(std::optional<std::string> testDevice) { return AdRequest{std::move(testDevice)}; }

std::shared_ptr<BannerView> LocalAdNetwork::CreateBanner(const std::string& adUnit, AdSize size, AdPosition position) {
    // The banner keeps a plain reference to this network, as interstitials do, so the network must
    // outlive what it creates.
    return std::make_shared<LocalBanner>(*this, adUnit, size, position);
}

std::shared_ptr<InterstitialAd> LocalAdNetwork::CreateInterstitial(const std::string& adUnit) {
    return std::make_shared<LocalInterstitial>(*this, adUnit);
}

RewardBasedVideoAd& LocalAdNetwork::RewardBasedVideo() { return *rewardedVideo; }

bool LocalAdNetwork::Offline() const {
    const auto* connectivity = world.FindService<Connectivity>();
    // Without a connectivity service the game counts as online.
    return connectivity && connectivity->offline;
}

// A second request on the same load replaces the first: if ticket 4 is still queued when the load
// gets ticket 5, the entry for 4 is skipped when it falls due. Being offline matters only at this
// moment; a load started offline stays in Loading until it is requested again.
void LocalAdNetwork::StartLoad(const std::shared_ptr<AdLoad>& load, const char* kind, const std::string& adUnit,
                               const AdRequest& request) {
    const bool test = request.testDevice.has_value();
    Log::Info(std::string("AdNetwork: ") + kind + " request (" + (test ? "test" : "production") + ") unit " + adUnit +
              (test ? " test device " + *request.testDevice : std::string()) + (Offline() ? ", offline" : ""));
    load->stage = AdLoad::Stage::Loading;
    load->test = test;
    load->ticket = ++tickets;
    // Offline, the load never completes: the advertisement simply never reports itself loaded.
    if (!Offline()) pending.push_back({world.time.unscaledTime + settings.LoadDelaySeconds(), load->ticket, load});
}

void LocalAdNetwork::Input(World&) {
    const double now = world.time.unscaledTime + kTimeTolerance;
    std::vector<Pending> due;
    // Splits off the due entries with both groups kept in request order: with due times 2, 5 and 3
    // at time 3, 5 stays queued while 2 and 3 complete. They leave the queue before any callback
    // runs, because a callback may start a new load and so add to the queue.
    auto split = std::stable_partition(pending.begin(), pending.end(), [now](const Pending& p) { return p.due > now; });
    std::move(split, pending.end(), std::back_inserter(due));
    pending.erase(split, pending.end());
    for (const Pending& p : due) {
        auto load = p.load.lock();
        // Skips an entry whose advertisement is gone, was requested again, or was destroyed as a
        // banner.
        if (!load || load->ticket != p.ticket || load->stage != AdLoad::Stage::Loading) continue;
        load->stage = AdLoad::Stage::Loaded;
        if (load->onLoaded) load->onLoaded();
    }
    screen.Tick();
}

std::shared_ptr<Sprite> LocalAdNetwork::Picture(const std::string& path) const {
    if (path.empty()) return nullptr;
    auto* assets = world.FindService<Assets>();
    return assets ? assets->Load<Sprite>(path) : nullptr;
}

std::shared_ptr<Sprite> LocalAdNetwork::NextPicture() {
    if (settings.pictures.empty()) return nullptr;
    // Wraps around, so three pictures come as 0, 1, 2, 0. The counter moves on with each call,
    // even if the screen is then refused.
    const std::string& path = settings.pictures[nextPicture++ % settings.pictures.size()];
    return Picture(path);
}

bool LocalAdNetwork::ShowScreen(AdScreen::Content content) {
    if (screen.IsShown()) return false;
    screen.Show(std::move(content));
    return true;
}

}  // namespace platform
