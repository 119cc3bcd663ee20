#include "ads/ad_mob_manager.hpp"

#include "ads/ad_identifiers.hpp"
#include "ads/google_mobile_ads_demo_script.hpp"
#include "persistence/save_manager.hpp"
#include "platform/adnet/interstitial_ad.hpp"
#include "platform/adnet/local_ad_network.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/button.hpp"
#include "support/game_world.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ad_mob_manager_test {
namespace {

using game::AdMobManager;
using game::SaveManager;
using testsupport::GameWorld;

constexpr const char* kBanner = "AdNetworkBanner";
constexpr const char* kScreen = "AdNetworkScreen";
constexpr const char* kClose = "AdNetworkScreen/Screen/Close";

bool Exists(GameWorld& game, const char* path) { return game.world().Find(path) != nullptr; }

platform::LocalAdNetwork& Network(GameWorld& game) {
    return static_cast<platform::LocalAdNetwork&>(platform::AdNetwork::Of(game.world()));
}

// In test mode the network is never initialised and every request carries the test device and a sample
// unit; in production the application is passed and no request names a device.
TEST(AdMobManager, EachModeMakesItsOwnRequests) {
    for (const bool production : {false, true}) {
        SCOPED_TRACE(production ? "production" : "test");
        GameWorld game;
        game.LoadEmptyScene();
        const game::AdIdentifiers ids = game::AdIdentifiers::Of(game.world());
        platform::LogCapture log;
        game.Spawn({{"name", "Ads"},
                    {"components", {{{"type", "AdMobManager"}, {"publishingApp", production}}}}});
        game.Step();
        EXPECT_EQ(log.Count("iniciou"), 1);
        const auto& units = production ? ids.production : ids.sample;
        const std::string tail = production ? "" : " test device " + ids.testDevice;
        const std::string mode = production ? "(production) unit " : "(test) unit ";
        EXPECT_EQ(log.Count("AdNetwork: banner request " + mode + units.banner + tail), 1);
        EXPECT_EQ(log.Count("AdNetwork: interstitial request " + mode + units.interstitial + tail), 1);
        EXPECT_EQ(log.Count("AdNetwork: rewarded video request " + mode + units.rewardedVideo + tail), 1);
        EXPECT_EQ(log.Count("AdNetwork: initialise (production) application " + ids.applicationId), production ? 1 : 0);
        EXPECT_EQ(log.Contains("test device"), !production);
        EXPECT_EQ(Network(game).IsInitialized(), production);
    }
}

// The smaller component: the production interstitial and the sample video in both modes, the test device
// only in test mode.
TEST(GoogleMobileAdsDemoScript, UsesItsOwnUnitsInBothModes) {
    for (const bool production : {false, true}) {
        SCOPED_TRACE(production ? "production" : "test");
        GameWorld game;
        game.LoadEmptyScene();
        const game::AdIdentifiers ids = game::AdIdentifiers::Of(game.world());
        platform::LogCapture log;
        game.Spawn({{"name", "Demo"},
                    {"components", {{{"type", "GoogleMobileAdsDemoScript"}, {"publishingApp", production}}}}});
        game.Step();
        const std::string tail = production ? "" : " test device " + ids.testDevice;
        const std::string mode = production ? "(production) unit " : "(test) unit ";
        EXPECT_EQ(log.Count("AdNetwork: interstitial request " + mode + ids.production.interstitial + tail), 1);
        EXPECT_EQ(log.Count("AdNetwork: rewarded video request " + mode + ids.sample.rewardedVideo + tail), 1);
        EXPECT_EQ(Network(game).IsInitialized(), production);
        EXPECT_EQ(game::GoogleMobileAdsDemoScript::instance.get(),
                  game.world().Find("Demo")->GetComponent<game::GoogleMobileAdsDemoScript>());
        game.StepSeconds(1.6f);
        auto* demo = game::GoogleMobileAdsDemoScript::instance.get();
        demo->LoadIntestellarAds();
        game.StepSeconds(1.1f);
        game.Press(kClose);
        EXPECT_EQ(log.Count("HandleAdClosed event received"), 1);
        // Its close asks for nothing new; the button asks again when nothing has loaded.
        EXPECT_FALSE(demo->interstitialAd->IsLoaded());
        demo->LoadIntestellarAds();
        game.StepSeconds(1.6f);
        EXPECT_TRUE(demo->interstitialAd->IsLoaded());
    }
}

TEST(AdMobManager, CanWatchExactlyWhileTheRecordHasNoExtraLife) {
    struct Case {
        bool saveManager;
        int extraLife;
        bool canWatch;
    };
    for (const Case& c : {Case{false, 0, false}, Case{true, 0, true}, Case{true, 1, false}}) {
        SCOPED_TRACE(::testing::Message() << "save manager " << c.saveManager << ", extraLife " << c.extraLife);
        GameWorld game;
        game.LoadEmptyScene();
        if (c.saveManager) {
            auto& saves = game.Spawn({{"name", "Saves"}, {"components", {{{"type", "SaveManager"}}}}});
            saves.GetComponent<SaveManager>()->State.extraLife = c.extraLife;
        }
        game.Spawn({{"name", "Ads"}, {"components", {{{"type", "AdMobManager"}}}}});
        ASSERT_TRUE(AdMobManager::instance);
        EXPECT_EQ(AdMobManager::instance->CanWatchRewardVideo(), c.canWatch);
    }
}

// The menu's first manager is the instance and survives the stage; the one of the next menu does not
// replace it but still starts and asks for its own banner.
TEST(AdMobManager, TheFirstManagerStaysAndLaterOnesStillStart) {
    GameWorld game;
    platform::LogCapture log;
    game.LoadScene(0);
    game.Step();
    AdMobManager* first = AdMobManager::instance.get();
    ASSERT_NE(first, nullptr);
    game.LoadScene(1);
    game.Step();
    EXPECT_EQ(AdMobManager::instance.get(), first);
    game.LoadScene(0);
    game.Step();
    EXPECT_EQ(AdMobManager::instance.get(), first);
    EXPECT_EQ(log.Count("iniciou"), 2);
    int banners = 0;
    for (const std::string& line : log.Lines()) banners += line.find("AdNetwork: banner request") != std::string::npos;
    EXPECT_EQ(banners, 2);
}

TEST(AdMobManager, TheBannerIsGoneTenSecondsAfterTheStart) {
    GameWorld game;
    game.LoadScene(0);
    game.Step();  // the manager's start
    game.StepSeconds(1.4f);
    EXPECT_FALSE(Exists(game, kBanner));
    game.StepSeconds(0.2f);
    EXPECT_TRUE(Exists(game, kBanner));
    game.StepSeconds(8.3f);
    EXPECT_TRUE(Exists(game, kBanner));
    game.StepSeconds(0.2f);
    EXPECT_FALSE(Exists(game, kBanner));
}

// Watched to the end, the video gives the record its extra life and the button goes off; closed early, it
// gives nothing. Either way no second video is asked for.
TEST(AdMobManager, TheRewardButtonShowsTheVideoAndOnlyAWatchedOneGivesAnExtraLife) {
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        GameWorld game;
        game.LoadScene(0);
        game.StepSeconds(2);
        platform::LogCapture log;
        game.Press("Canvas/Game/Reward");
        EXPECT_TRUE(Exists(game, kScreen));
        if (!watched) {
            game.StepSeconds(1);
            game.Press(kClose);
        }
        game.StepSeconds(5.5f);
        EXPECT_FALSE(Exists(game, kScreen));
        ASSERT_TRUE(SaveManager::instance);
        EXPECT_EQ(SaveManager::instance->State.extraLife, watched ? 1 : 0);
        EXPECT_EQ(game.Get("Canvas/Game/Reward").GetComponent<platform::Button>()->interactable, !watched);
        EXPECT_FALSE(log.Contains("rewarded video request"));
        game.Press("Canvas/Game/Reward");
        EXPECT_FALSE(Exists(game, kScreen));
    }
}

// Every close asks at once for the next interstitial, which the next game over can show.
TEST(AdMobManager, AClosedInterstitialIsFollowedByANewOne) {
    GameWorld game;
    game.LoadScene(0);
    game.StepSeconds(2);
    AdMobManager* ads = AdMobManager::instance.get();
    ASSERT_NE(ads, nullptr);
    const auto first = ads->interstitialAd;
    ads->ShowInterstitial();
    EXPECT_TRUE(Exists(game, kScreen));
    game.StepSeconds(1.1f);
    game.Press(kClose);
    EXPECT_FALSE(Exists(game, kScreen));
    ASSERT_NE(ads->interstitialAd, first);
    ads->ShowInterstitial();
    EXPECT_FALSE(Exists(game, kScreen));  // not loaded yet
    game.StepSeconds(1.6f);
    ads->ShowInterstitial();
    EXPECT_TRUE(Exists(game, kScreen));
}

// A press on the menu while an advertisement is up reaches none of its buttons.
TEST(AdMobManager, APressUnderTheAdvertisementReachesNoButton) {
    GameWorld game;
    game.LoadScene(0);
    game.StepSeconds(2);
    AdMobManager::instance->ShowInterstitial();
    game.Step();
    game.Press("Canvas/Game/Options");
    // Options would have hidden the game panel.
    platform::GameObject* gamePanel = game.world().Find("Canvas/Game");
    ASSERT_NE(gamePanel, nullptr);
    EXPECT_TRUE(gamePanel->activeInHierarchy());
    EXPECT_EQ(game.world().Find("Canvas/Options"), nullptr);
    EXPECT_TRUE(Exists(game, kScreen));
}

}  // namespace
}  // namespace ad_mob_manager_test
