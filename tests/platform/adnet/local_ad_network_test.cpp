/*
 * Exercises the local advertisement network in a real world stepped at a fixed frame rate:
 * loading, showing and closing of interstitials, rewarded videos and banners, as well as input,
 * language and log lines. AdWorld installs the network with short known delays, and its helpers
 * load an advertisement and record its events in the order they come. A test then shows the
 * advertisement, steps to just before or just after a delay, and looks at the screen objects, the
 * load state and the events. An advertisement has to be loaded before it can be shown, and showing
 * it uses that load up.
 */
#include "platform/adnet/local_ad_network.hpp"

#include "platform/adnet/banner_view.hpp"
#include "platform/adnet/interstitial_ad.hpp"
#include "platform/adnet/local_banner.hpp"
#include "platform/adnet/reward_based_video_ad.hpp"
#include "platform/core/connectivity.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input.hpp"
#include "platform/render/screen.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/widget_locator.hpp"
#include "support/game_world.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace local_ad_network_test {
namespace {

using platform::AdRequest;
using platform::LocalAdNetwork;
using testsupport::GameWorld;

constexpr const char* kClose = "AdNetworkScreen/Screen/Close";
constexpr const char* kCountdown = "AdNetworkScreen/Screen/Countdown";
constexpr const char* kDevice = "0123456789abcdef0123456789abcdef";

// The tests' step lengths depend on these numbers: loads are checked at 1.4 s and 1.6 s around the
// 1.5 s delay. The close button has to come well before the 3 s video ends, or closing early could
// not be tested.
platform::AdNetworkSettings TestSettings() {
    platform::AdNetworkSettings s;
    s.loadDelayMs = 1500;
    s.closeButtonDelayMs = 1000;
    s.videoLengthMs = 3000;
    s.pictures = {"sprites/ad_diz.svg"};
    return s;
}

// An empty scene and a local network with the test settings, at 1/60 s a frame.
struct AdWorld {
    GameWorld game;
    // Not owned: the network is handed over to the world on installation, so this pointer is good
    // only as long as game is.
    LocalAdNetwork* network = nullptr;
    platform::Object owner;  // whose handlers the tests subscribe

    explicit AdWorld(bool offline = false, const char* language = "en") : game(GameWorld::Options{.language = language}) {
        game.LoadEmptyScene();
        game.world().GetOrAddService<platform::Connectivity>().offline = offline;
        // The unchecked cast holds because the network installed in this very statement is a
        // LocalAdNetwork.
        network = static_cast<LocalAdNetwork*>(&platform::AdNetwork::Install(
            game.world(), std::make_unique<LocalAdNetwork>(game.world(), TestSettings())));
    }

    // An object may exist and still be hidden, alone or through a parent, so finding it is not
    // enough.
    bool Shown(const std::string& path) {
        platform::GameObject* o = game.world().Find(path);
        return o && o->activeInHierarchy();
    }
    AdRequest TestRequest() { return network->BuildRequest(std::string(kDevice)); }
    // Takes two frames, one with the key down and one after its release, so a later press counts
    // as a new one. At 1/60 s a frame this adds about 0.03 s to the time a test has stepped.
    void PressBack() {
        game.input().KeyDown(platform::kBackKey);
        game.Step();
        game.input().KeyUp(platform::kBackKey);
        game.Step();
    }
    // Returns once the load is over, as 1.6 s is past the 1.5 s delay. The handler keeps a
    // reference to the caller's vector, which must therefore still exist when the advertisement
    // closes.
    std::shared_ptr<platform::InterstitialAd> LoadedInterstitial(std::vector<std::string>& events) {
        auto ad = network->CreateInterstitial("unit-i");
        ad->OnAdClosed.Subscribe(owner, [&events](platform::InterstitialAd&, const platform::AdEventArgs&) {
            events.push_back("closed");
        });
        ad->LoadAd(TestRequest());
        game.StepSeconds(1.6f);
        return ad;
    }
    // The video is one object shared by the whole network, so calling this twice on the same
    // AdWorld subscribes the handlers a second time.
    platform::RewardBasedVideoAd& LoadedVideo(std::vector<std::string>& events) {
        auto& video = network->RewardBasedVideo();
        video.OnAdRewarded.Subscribe(owner, [&events](platform::RewardBasedVideoAd&, const platform::Reward&) {
            events.push_back("rewarded");
        });
        video.OnAdClosed.Subscribe(owner, [&events](platform::RewardBasedVideoAd&, const platform::AdEventArgs&) {
            events.push_back("closed");
        });
        video.LoadAd(TestRequest(), "unit-v");
        game.StepSeconds(1.6f);
        return video;
    }
};

// Loads count unscaled time: a paused game (time scale 0) still gets its advertisement on time; offline
// it never comes.
TEST(LocalAdNetwork, LoadsCompleteAfterTheDelayInUnscaledTimeAndNeverOffline) {
    struct Case {
        bool offline;
        float timeScale;
        bool loaded;
    };
    for (const Case& c : {Case{false, 1, true}, Case{false, 0, true}, Case{true, 1, false}}) {
        SCOPED_TRACE(::testing::Message() << "offline " << c.offline << ", time scale " << c.timeScale);
        AdWorld w(c.offline);
        // Set before the loads begin, so the whole delay passes at this time scale.
        w.game.world().time.timeScale = c.timeScale;
        auto ad = w.network->CreateInterstitial("unit-i");
        ad->LoadAd(w.TestRequest());
        auto& video = w.network->RewardBasedVideo();
        video.LoadAd(w.TestRequest(), "unit-v");
        w.game.StepSeconds(1.4f);
        EXPECT_FALSE(ad->IsLoaded());
        EXPECT_FALSE(video.IsLoaded());
        w.game.StepSeconds(0.2f);
        EXPECT_EQ(ad->IsLoaded(), c.loaded);
        EXPECT_EQ(video.IsLoaded(), c.loaded);
        // Ten more seconds show that an offline load does not arrive late and that a finished one
        // does not lapse.
        w.game.StepSeconds(10);
        EXPECT_EQ(ad->IsLoaded(), c.loaded);
    }
}

TEST(LocalAdNetwork, ShowingNothingLoadedDoesNothing) {
    AdWorld w;
    auto ad = w.network->CreateInterstitial("unit-i");
    // Three ways of having nothing to show: an interstitial never asked for, one whose load is
    // still under way, and a video never asked for. The frame afterwards gives a wrongly opened
    // screen the chance to appear.
    ad->Show();
    ad->LoadAd(w.TestRequest());
    ad->Show();
    w.network->RewardBasedVideo().Show();
    w.game.Step();
    EXPECT_FALSE(w.network->IsScreenShown());
}

// The close button comes after a second; "Back" before then does nothing, and the close raises the
// closed event once. A shown interstitial no longer reports itself loaded and cannot be shown again.
TEST(LocalAdNetwork, InterstitialClosesOnlyOnceItsCloseButtonIsThere) {
    AdWorld w;
    std::vector<std::string> events;
    auto ad = w.LoadedInterstitial(events);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    // The load is used up by Show itself, before any frame has run.
    EXPECT_FALSE(ad->IsLoaded());
    w.game.StepSeconds(0.5f);
    EXPECT_TRUE(w.network->IsScreenShown());
    EXPECT_FALSE(w.Shown(kClose));
    w.PressBack();
    EXPECT_TRUE(w.network->IsScreenShown());
    // 0.5 s, the two frames of the key press and another 0.5 s make about 1.03 s, just past the 1
    // s delay.
    w.game.StepSeconds(0.5f);
    ASSERT_TRUE(w.Shown(kClose));
    w.game.Press(kClose);
    EXPECT_FALSE(w.network->IsScreenShown());
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
    // A second Show without a new load must open nothing and raise no further event.
    ad->Show();
    w.game.StepSeconds(2);
    EXPECT_FALSE(w.network->IsScreenShown());
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
}

// The game may hold itself paused under the screen (its pause panel opens when the application comes
// back from the background): the close button still comes, since the game's own Resume cannot be
// pressed through the screen. Time in the background does not count.
TEST(LocalAdNetwork, TheCloseButtonComesWhileTheGameHoldsItselfPausedButNotInTheBackground) {
    AdWorld w;
    std::vector<std::string> events;
    auto ad = w.LoadedInterstitial(events);
    ad->Show();
    w.game.StepSeconds(0.5f);
    // Only foreground time counts: 0.5 s before and 0.3 s after make 0.8 s, still under 1 s, while
    // counting the 5 s between would have brought the button long ago. The next 0.3 s reach 1.1 s,
    // with the pause still held.
    w.game.world().SetInBackground(true);
    w.game.StepSeconds(5);
    w.game.world().SetInBackground(false);
    w.game.world().HoldPause();
    w.game.StepSeconds(0.3f);
    EXPECT_FALSE(w.Shown(kClose)) << "the time in the background counted";
    w.game.StepSeconds(0.3f);
    ASSERT_TRUE(w.Shown(kClose));
    w.game.Press(kClose);
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
}

TEST(LocalAdNetwork, BackClosesAShownInterstitialOnceItCanBeClosed) {
    AdWorld w;
    std::vector<std::string> events;
    auto ad = w.LoadedInterstitial(events);
    ad->Show();
    // 1.1 s is past the 1 s delay, so "Back" now does what the button would do.
    w.game.StepSeconds(1.1f);
    w.PressBack();
    EXPECT_FALSE(w.network->IsScreenShown());
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
}

// Watched to the end: the countdown runs down, the reward comes, then the close. Closed early, by the
// button or by "Back": only the close.
TEST(LocalAdNetwork, RewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
    enum class End { Watched, CloseButton, Back };
    struct Case {
        End end;
        std::vector<std::string> events;
    };
    for (const Case& c : {Case{End::Watched, {"rewarded", "closed"}}, Case{End::CloseButton, {"closed"}},
                          Case{End::Back, {"closed"}}}) {
        SCOPED_TRACE(static_cast<int>(c.end));
        AdWorld w;
        std::vector<std::string> events;
        auto& video = w.LoadedVideo(events);
        ASSERT_TRUE(video.IsLoaded());
        // Each case uses a world of its own, so neither the shared video nor its handlers carry
        // over from one ending to the next.
        video.Show();
        EXPECT_FALSE(video.IsLoaded());
        // The countdown text is read only after a frame has run with the screen up.
        w.game.Step();
        auto* countdown = w.game.Get(kCountdown).GetComponent<platform::Text>();
        ASSERT_NE(countdown, nullptr);
        EXPECT_EQ(countdown->text, "Reward in 3 s");
        // About 1.8 s of the 3 s are left, shown as 2 and not cut down to 1. The close button has
        // been there since 1 s, so both early endings are possible from here.
        w.game.StepSeconds(1.2f);
        EXPECT_EQ(countdown->text, "Reward in 2 s");
        EXPECT_TRUE(events.empty());
        if (c.end == End::CloseButton) w.game.Press(kClose);
        if (c.end == End::Back) w.PressBack();
        // 1.2 s + 2 s goes past the 3 s length. The watched video ends by itself in that time, and
        // for one closed early this shows that no reward follows later.
        w.game.StepSeconds(2);
        EXPECT_FALSE(w.network->IsScreenShown());
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(video.IsLoaded());
    }
}

TEST(LocalAdNetwork, TheSharedVideoIsOneObjectAndLoadsAgainAfterShowing) {
    AdWorld w;
    std::vector<std::string> events;
    auto& video = w.LoadedVideo(events);
    EXPECT_EQ(&video, &w.network->RewardBasedVideo());
    video.Show();
    // 3.5 s lets the 3 s video finish and close by itself, so the new load starts with no screen
    // up.
    w.game.StepSeconds(3.5f);
    video.LoadAd(w.TestRequest(), "unit-v");
    w.game.StepSeconds(1.6f);
    EXPECT_TRUE(video.IsLoaded());
}

// The banner is on screen from its load to its destruction, at the bottom-left in the standard size; one
// destroyed before its load completes never appears.
TEST(LocalAdNetwork, BannerShowsOnceLoadedAndGoesWhenDestroyed) {
    AdWorld w;
    auto banner = w.network->CreateBanner("unit-b", platform::AdSize::Banner(), platform::AdPosition::BottomLeft);
    banner->LoadAd(w.TestRequest());
    // The check at 1.4 s comes just before the 1.5 s delay ends; the 0.2 s after it carry the load
    // past it.
    w.game.StepSeconds(1.4f);
    EXPECT_EQ(w.game.world().Find("AdNetworkBanner"), nullptr);
    w.game.StepSeconds(0.2f);
    platform::GameObject& shown = w.game.Get("AdNetworkBanner/Banner");
    const auto* rect = shown.GetComponent<platform::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // An anchor at {0, 0} ties the banner to the bottom-left corner.
    EXPECT_EQ(rect->anchorMin, (platform::Vec2{0, 0}));
    EXPECT_EQ(rect->sizeDelta, (platform::Vec2{320, 50}));
    // 320 x 50 of a 360-wide screen, its centre 160 from the left and 25 from the bottom.
    const auto& size = w.game.world().GetOrAddService<platform::Screen>();
    const auto centre = platform::WidgetScreenCenter(w.game.world(), shown);
    ASSERT_TRUE(centre.has_value());
    // Pixels per layout unit. On a screen 1080 pixels wide it would be 3, which puts the centre at
    // 480 and 75 pixels.
    const float unit = static_cast<float>(size.width) / 360;
    EXPECT_NEAR(centre->x, 160 * unit, 1);
    EXPECT_NEAR(centre->y, 25 * unit, 1);  // screen points count up from the bottom
    banner->Destroy();
    w.game.Step();
    EXPECT_EQ(w.game.world().Find("AdNetworkBanner"), nullptr);

    auto early = w.network->CreateBanner("unit-b", platform::AdSize::Banner(), platform::AdPosition::BottomLeft);
    early->LoadAd(w.TestRequest());
    // Destroyed a third of the way through its load. The 2 s that follow go well past the moment
    // it would have appeared.
    w.game.StepSeconds(0.5f);
    early->Destroy();
    w.game.StepSeconds(2);
    EXPECT_EQ(w.game.world().Find("AdNetworkBanner"), nullptr);
}

// Test advertisements carry the mark; production ones do not, and their log lines name no test device.
TEST(LocalAdNetwork, TestModeMarksEveryAdvertisementAndTheLogNamesTheMode) {
    for (const bool test : {true, false}) {
        SCOPED_TRACE(test ? "test" : "production");
        AdWorld w;
        platform::LogCapture log;
        // The mode follows from the request alone: with a device name it is a test, without one it
        // is production.
        const AdRequest request = w.network->BuildRequest(test ? std::optional<std::string>(kDevice) : std::nullopt);
        auto banner = w.network->CreateBanner("unit-b", platform::AdSize::Banner(), platform::AdPosition::BottomLeft);
        banner->LoadAd(request);
        auto ad = w.network->CreateInterstitial("unit-i");
        ad->LoadAd(request);
        // Both loads started in the same frame with the same delay, so one wait covers the two.
        w.game.StepSeconds(1.6f);
        ad->Show();
        w.game.Step();
        // Comparing with the flag checks both directions: the mark must be there in test mode and
        // must be absent in production.
        EXPECT_EQ(w.game.world().Find("AdNetworkBanner/Banner/TestAd") != nullptr, test);
        EXPECT_EQ(w.game.world().Find("AdNetworkScreen/Screen/TestAd") != nullptr, test);
        const std::string mode = test ? "(test)" : "(production)";
        EXPECT_EQ(log.Count("AdNetwork: banner request " + mode + " unit unit-b" +
                            (test ? std::string(" test device ") + kDevice : "")),
                  1);
        EXPECT_EQ(log.Count("AdNetwork: interstitial request " + mode + " unit unit-i" +
                            (test ? std::string(" test device ") + kDevice : "")),
                  1);
        // The counts above look for the expected lines; this also rules out a device name in any
        // other captured line.
        if (!test) {
            EXPECT_FALSE(log.Contains("test device"));
        }
    }
}

// The advertisement's screens are the platform's and speak the device's language.
TEST(LocalAdNetwork, TheMarkAndTheCountdownSpeakTheDevicesLanguage) {
    struct Case {
        const char* language;
        const char* mark;
        const char* countdown;
    };
    // The languages carry a region, as a device reports them, and the texts must still be found
    // for both.
    for (const Case& c : {Case{"en-US", "Test Ad", "Reward in 3 s"}, Case{"pt-BR", "Anúncio de teste", "Recompensa em 3 s"}}) {
        SCOPED_TRACE(c.language);
        // The language is fixed when the world is built, before the network and its screens exist.
        AdWorld w(false, c.language);
        auto banner = w.network->CreateBanner("unit-b", platform::AdSize::Banner(), platform::AdPosition::BottomLeft);
        banner->LoadAd(w.TestRequest());
        std::vector<std::string> events;
        auto& video = w.LoadedVideo(events);
        ASSERT_TRUE(video.IsLoaded());
        video.Show();
        // The banner has been up since the wait inside LoadedVideo, which covers its load as well;
        // this frame is for the video's screen.
        w.game.Step();
        EXPECT_EQ(w.game.Get("AdNetworkBanner/Banner/TestAd").GetComponent<platform::Text>()->text, c.mark);
        EXPECT_EQ(w.game.Get("AdNetworkScreen/Screen/TestAd").GetComponent<platform::Text>()->text, c.mark);
        EXPECT_EQ(w.game.Get(kCountdown).GetComponent<platform::Text>()->text, c.countdown);
    }
}

TEST(LocalAdNetwork, InitialiseLogsTheApplication) {
    AdWorld w;
    platform::LogCapture log;
    EXPECT_FALSE(w.network->IsInitialized());
    w.network->Initialize("pub-1~2");
    EXPECT_TRUE(w.network->IsInitialized());
    // Initialize is given no test device, and its line names the production mode.
    EXPECT_EQ(log.Count("AdNetwork: initialise (production) application pub-1~2"), 1);
}

// While the screen is up it takes the pointer and the keys: nothing under it sees them.
TEST(LocalAdNetwork, TheScreenClaimsThePointerAndKeys) {
    AdWorld w;
    std::vector<std::string> events;
    auto ad = w.LoadedInterstitial(events);
    ad->Show();
    w.game.Step();
    // Both presses are entered before the step, so the frame that follows is the one in which the
    // game would see them go down. The claims are read straight after that same frame.
    w.game.input().PointerDown(1, {100, 100});
    w.game.input().KeyDown("Space");
    w.game.Step();
    EXPECT_TRUE(w.game.input().PointerClaimed());
    EXPECT_TRUE(w.game.input().KeysClaimed());
    EXPECT_FALSE(w.game.input().GetMouseButtonDown(0));
    EXPECT_FALSE(w.game.input().GetKeyDown("Space"));
    // Releasing both ends the presses, so nothing is left held down in the last frame.
    w.game.input().PointerUp(1, {100, 100});
    w.game.input().KeyUp("Space");
    w.game.Step();
}

}  // namespace
}  // namespace local_ad_network_test
