#include "menus/menu_notices.hpp"

#include "events/run_events.hpp"
#include "locale/locale.hpp"
#include "locale/translation.hpp"
#include "menus/notice.hpp"
#include "platform/adnet/ad_network.hpp"
#include "platform/adnet/reward_based_video_ad.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/services/game_services.hpp"

#include <string>

namespace game {

namespace {

// The text of the scene's language chosen by `field`, or nothing while no controller offers one.
const std::string* Text(platform::World& world, std::string Translation::*field) {
    const Translation* texts = Locale::Of(world).Current();
    return texts ? &(texts->*field) : nullptr;
}

}  // namespace

void MenuNotices::Describe(platform::TypeBuilder<MenuNotices>& t) {
    t.State("signedIn", &MenuNotices::signedIn)
        .State("rewarded", &MenuNotices::rewarded)
        .Handler("LeaderboardPressed", &MenuNotices::LeaderboardPressed)
        .Handler("AchievementsPressed", &MenuNotices::AchievementsPressed);
}

// A player already signed in when the menu opens (back from a run) was told so before.
void MenuNotices::Start() {
    signedIn = platform::GameServices::Of(world()).IsAuthenticated();
    RunEvents::Of(world()).rewardEarned.Subscribe(*this, [this] { OnRewarded(); });
    // Closing a video is the network's own moment: the game hears of a video only when it pays.
    platform::RewardBasedVideoAd& video = platform::AdNetwork::Of(world()).RewardBasedVideo();
    video.OnAdClosed.Subscribe(*this, [this](platform::RewardBasedVideoAd&, const platform::AdEventArgs&) { OnVideoClosed(); });
}

void MenuNotices::Update(float) {
    const platform::GameServices& services = platform::GameServices::Of(world());
    const bool now = services.IsAuthenticated();
    if (now && !signedIn) {
        if (const std::string* text = Text(world(), &Translation::signedInAs)) Notice::SayNamed(*text, services.PlayerName());
    }
    signedIn = now;
}

void MenuNotices::LeaderboardPressed() {
    if (signedIn) return;
    if (const std::string* text = Text(world(), &Translation::signInForLeaderboard)) Notice::Say(*text);
}

void MenuNotices::AchievementsPressed() {
    if (signedIn) return;
    if (const std::string* text = Text(world(), &Translation::signInForAchievements)) Notice::Say(*text);
}

void MenuNotices::OnRewarded() {
    rewarded = true;
    if (const std::string* text = Text(world(), &Translation::extraLifeNext)) Notice::Say(*text);
}

void MenuNotices::OnVideoClosed() {
    const bool earned = rewarded;
    rewarded = false;
    if (earned) return;
    if (const std::string* text = Text(world(), &Translation::watchToEnd)) Notice::Say(*text);
}

}  // namespace game
