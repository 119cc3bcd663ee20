/*
 * Drives the cloud-save gateway through whole starts of the application, against local game
 * services that answer over later frames. Each App builds a world on a data folder, spawns the
 * save manager and the gateway, and records what OnSave and OnLoad report. Apps built one after
 * another on the same folder act as restarts, because sign-in state, preferences and saved games
 * carry over there. An earlier App ends in its own scope before the next one starts, as both are
 * reached through static instances. A test acts through the gateway, calls Settle to let the
 * answers arrive, then checks state, stored keys, log and journal.
 */
#include "persistence/play_games_script.hpp"

#include "events/run_events.hpp"
#include "persistence/preference_keys.hpp"
#include "persistence/record_codec.hpp"
#include "persistence/save_manager.hpp"
#include "platform/core/connectivity.hpp"
#include "platform/core/log.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/store/preference_store.hpp"
#include "support/game_world.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace play_games_script_test {
namespace {

using game::CloudVariables;
using game::PlayGamesScript;
using game::SaveManager;
using platform::LocalGameServices;
using platform::SavedGameStatus;
using testsupport::GameWorld;

constexpr const char* kSaveName = "test_record";
constexpr const char* kSignInButton = "GameServicesOverlay/Panel/SignIn";
constexpr const char* kCancelButton = "GameServicesOverlay/Panel/Cancel";

// One start of the application: the save manager and the gateway as the essentials hold them, in an
// empty scene, on the given data folder.
class App {
public:
    // Connectivity is set before the gateway is spawned, so a sign-in attempted during the start
    // already meets the chosen state. The result handlers are added after the first step, so saves
    // and loads hold nothing raised during it. They capture this, which ties them to the App's
    // address.
    explicit App(const std::filesystem::path& data, bool offline = false) : game(data) {
        game.LoadEmptyScene();
        game.world().GetOrAddService<platform::Connectivity>().offline = offline;
        game.Spawn({{"name", "Essentials"},
                    {"children",
                     {{{"name", "SaveManager"}, {"components", {{{"type", "SaveManager"}}}}},
                      {{"name", "PlayGames"},
                       {"components",
                        {{{"type", "PlayGamesScript"}, {"enableSaveGame", true}, {"cloudSaveName", kSaveName},
                          {"leaderboard", "leaderboard_best_score"}}}}}}}});
        game.Step();  // start steps
        SaveManager::instance->OnSave.Subscribe(*SaveManager::instance, [this](SavedGameStatus s) { saves.push_back(s); });
        SaveManager::instance->OnLoad.Subscribe(*SaveManager::instance, [this](SavedGameStatus s) { loads.push_back(s); });
    }

    // The cast is unchecked and relies on the world using the local game services; the tests need
    // them for PendingCompletions and Database.
    LocalGameServices& services() { return static_cast<LocalGameServices&>(platform::GameServices::Of(game.world())); }
    PlayGamesScript& gateway() { return *PlayGamesScript::Instance; }
    CloudVariables& state() { return SaveManager::instance->State; }
    // Keeps a key that was never written (nullopt) apart from a stored 0, which is what a sign-out
    // leaves behind.
    std::optional<int> login() {
        auto& store = game.store();
        return store.HasKey("login") ? std::optional<int>(store.GetInt("login")) : std::nullopt;
    }
    // Runs frames until no answer is outstanding, but at most 200, so a request that never
    // completes ends in a failed check and not in a hang. One more frame runs in any case, which
    // gives work triggered by the last answer its turn.
    void Settle() {
        for (int i = 0; i < 200 && services().PendingCompletions() > 0; ++i) game.Step();
        game.Step();
    }
    // Asks only whether the object is found, not whether it is active.
    bool Shown(const char* path) { return game.world().Find(path) != nullptr; }
    // The interactive sign-in of the menu, answered with the sheet's button (or with none shown).
    void InteractiveSignIn(const char* button) {
        // Both actions write to the journal, so a test can see which one ran, how often, or that
        // neither did. The frame after the call gives the sheet time to appear before its button
        // is pressed; a null button skips the press, for a sign-in that brings up no sheet.
        gateway().SignIn([this] { journal.push_back("success"); }, [this] { journal.push_back("failure"); });
        game.Step();
        if (button) game.Press(button);
        Settle();
    }

    GameWorld game;
    std::vector<SavedGameStatus> saves;
    std::vector<SavedGameStatus> loads;
    std::vector<std::string> journal;
};

class PlayGamesScriptTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so tests do not share a folder, while the
    // Apps inside one test do.
    testsupport::TempFolder data{"swerve-gateway"};
};

TEST_F(PlayGamesScriptTest, AFreshInstallStartsSignedOutWritesTheFirstRunKeysAndSavesNothing) {
    platform::LogCapture log;
    App app(data.Path());
    app.Settle();
    EXPECT_FALSE(app.gateway().IsUserLoggedIn());
    EXPECT_FALSE(app.Shown(kSignInButton));
    EXPECT_EQ(app.login(), std::nullopt);
    EXPECT_EQ(app.game.store().GetString("Tutorial"), "0|0|0|0|0|0|0");
    EXPECT_EQ(app.game.store().GetInt("IsFirstTime"), 1);
    EXPECT_EQ(log.Count("0|0|0|0|0|0|0"), 1);

    // A record other than zero makes a load that slipped through visible as a changed state.
    app.state() = {50, 1};
    app.gateway().Save();
    app.gateway().Load();
    app.gateway().SignOut();
    // This has to be checked before Settle, which would drain the queue and hide a request that
    // was made.
    EXPECT_EQ(app.services().PendingCompletions(), 0u) << "nothing asked of the platform while signed out";
    app.Settle();
    EXPECT_TRUE(app.saves.empty());
    EXPECT_TRUE(app.loads.empty());
    EXPECT_EQ(app.state(), (CloudVariables{50, 1}));
    EXPECT_EQ(app.login(), std::nullopt);
}

TEST_F(PlayGamesScriptTest, InteractiveSignInRunsOnlyTheMatchingAction) {
    {
        App app(data.Path());
        app.InteractiveSignIn(kCancelButton);
        EXPECT_TRUE(app.journal.empty()) << "a cancelled sign-in runs neither action";
        EXPECT_EQ(app.login(), std::nullopt);
        EXPECT_FALSE(app.gateway().IsUserLoggedIn());

        // The same App tries again after the cancel, so a cancelled attempt must neither block the
        // next one nor add a late entry to the journal.
        app.InteractiveSignIn(kSignInButton);
        EXPECT_EQ(app.journal, (std::vector<std::string>{"success"}));
        EXPECT_EQ(app.login(), 1);
        EXPECT_TRUE(app.gateway().IsUserLoggedIn());
    }
    platform::LogCapture log;
    App offline(data.Path(), true);
    // The sign-in above left login at 1 in the shared folder. Setting it to 0 first lets the last
    // check show that a failed attempt does not write 1.
    offline.game.store().SetInt("login", 0);
    offline.InteractiveSignIn(nullptr);
    EXPECT_EQ(offline.journal, (std::vector<std::string>{"failure"}));
    EXPECT_TRUE(log.Contains("sign-in failed"));
    EXPECT_EQ(offline.login(), 0);
}

TEST_F(PlayGamesScriptTest, AfterOneSignInEveryStartSignsInByItselfUntilSignOut) {
    {
        App first(data.Path());
        first.InteractiveSignIn(kSignInButton);
        ASSERT_TRUE(first.gateway().IsUserLoggedIn());
    }
    // Two starts are needed: the second one shows that an automatic sign-in leaves the account
    // remembered for the start after it.
    for (int start = 0; start < 2; ++start) {
        App again(data.Path());
        again.Settle();
        EXPECT_TRUE(again.gateway().IsUserLoggedIn()) << "start " << start;
        EXPECT_FALSE(again.Shown(kSignInButton));
    }
    {
        App leaving(data.Path());
        leaving.Settle();
        leaving.gateway().SignOut();
        EXPECT_FALSE(leaving.gateway().IsUserLoggedIn());
        // The key is set to 0 and not removed, and the start below reads that as signed out: no
        // sign-in and no sheet.
        EXPECT_EQ(leaving.login(), 0);
    }
    App after(data.Path());
    after.Settle();
    EXPECT_FALSE(after.gateway().IsUserLoggedIn());
    EXPECT_FALSE(after.Shown(kSignInButton));
    EXPECT_EQ(after.game.store().GetString("Tutorial"), "0|0|0|0|0|0|0");
}

// A start while the server cannot be reached: the remembered account signs in by itself once it can,
// without asking, and is told as any automatic sign-in is (the record is loaded on it).
TEST_F(PlayGamesScriptTest, TheRememberedAccountSignsInOnceTheServerAnswersAgain) {
    {
        App first(data.Path());
        first.InteractiveSignIn(kSignInButton);
        ASSERT_TRUE(first.gateway().IsUserLoggedIn());
    }
    platform::LogCapture log;
    App down(data.Path(), true);
    int told = 0;
    down.gateway().OnSignedInAutomatically.Subscribe(*SaveManager::instance, [&told] { ++told; });
    down.Settle();
    EXPECT_TRUE(log.Contains("automatic sign-in failed"));
    down.game.Step(30);
    EXPECT_FALSE(down.gateway().IsUserLoggedIn()) << "nothing while it cannot be reached";
    down.game.world().GetOrAddService<platform::Connectivity>().offline = false;
    // This frame lets the gateway notice the connection and begin its request. Settle alone would
    // find nothing pending and stop after a single frame, with the new request possibly still
    // open.
    down.game.Step();
    down.Settle();
    EXPECT_TRUE(down.gateway().IsUserLoggedIn());
    EXPECT_FALSE(down.Shown(kSignInButton));
    EXPECT_EQ(told, 1);
    // Another 30 frames online would expose a retry that keeps running after it has succeeded.
    down.game.Step(30);
    EXPECT_EQ(told, 1) << "once";
}

TEST_F(PlayGamesScriptTest, ASavedRecordComesBackAfterARestart) {
    {
        App app(data.Path());
        app.InteractiveSignIn(kSignInButton);
        app.state() = {321, 1};
        app.gateway().Save();
        app.Settle();
        EXPECT_EQ(app.saves, (std::vector<SavedGameStatus>{SavedGameStatus::Success}));
        // The record is read straight from the database, past the gateway, so a wrong write cannot
        // be hidden by a read that is wrong in the same way.
        auto handle = app.services().Database().Open(kSaveName, platform::ConflictResolutionStrategy::UseLongestPlaytime);
        ASSERT_TRUE(handle);
        // rfind from position 0 can match only at the very start, so this tests the prefix and
        // leaves the rest of the description free.
        EXPECT_EQ(handle->description.rfind("Last save: ", 0), 0u) << handle->description;
        auto bytes = app.services().Database().Read(*handle);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(*bytes, game::RecordCodec::Encode({321, 1}));
    }
    App restarted(data.Path());
    restarted.Settle();
    ASSERT_TRUE(restarted.gateway().IsUserLoggedIn());
    // Signing in by itself has not fetched the record in this setup; it stays at zero until Load
    // is called.
    EXPECT_EQ(restarted.state(), (CloudVariables{0, 0}));
    restarted.gateway().Load();
    restarted.Settle();
    EXPECT_EQ(restarted.loads, (std::vector<SavedGameStatus>{SavedGameStatus::Success}));
    EXPECT_EQ(restarted.state(), (CloudVariables{321, 1}));
}

// An empty saved game, or bytes that are no record, leave the record as it was and raise no OnLoad.
TEST_F(PlayGamesScriptTest, ALoadOfNoRecordChangesNothing) {
    App app(data.Path());
    app.InteractiveSignIn(kSignInButton);
    app.state() = {77, 0};
    // Nothing has been saved in this folder yet, so this load meets an empty saved game.
    app.gateway().Load();
    app.Settle();
    EXPECT_EQ(app.state(), (CloudVariables{77, 0}));
    EXPECT_TRUE(app.loads.empty());

    auto& db = app.services().Database();
    auto handle = db.Open(kSaveName, platform::ConflictResolutionStrategy::UseLongestPlaytime);
    ASSERT_TRUE(handle);
    std::vector<std::uint8_t> cut = game::RecordCodec::Encode({5, 1});
    // A whole stream is 145 bytes without its fill. Cutting at 60 lands inside the library name,
    // which covers bytes 23 to 83, so the decoder reports a truncated stream.
    cut.resize(60);
    ASSERT_TRUE(db.Commit(*handle, "Last save: now", cut, 0));
    platform::LogCapture log;
    app.gateway().Load();
    app.Settle();
    EXPECT_EQ(app.state(), (CloudVariables{77, 0}));
    EXPECT_TRUE(app.loads.empty());
    EXPECT_TRUE(log.Contains("the saved game holds no record (truncated"));
}

// A best made signed out is kept on the device: the next start's record begins with it, and a sign-in
// whose cloud record holds less keeps it (with the cloud's extra life) and saves it; a higher cloud best
// wins. A best made signed in is the cloud's alone.
TEST_F(PlayGamesScriptTest, ABestMadeSignedOutOutlivesTheAppAndALowerCloudBest) {
    {
        App app(data.Path());
        // No one is signed in here, so the best of 40 goes to the device key and no cloud save is
        // made.
        game::RunEvents::Of(app.game.world()).newBest.Raise(40);
        app.Settle();
        EXPECT_EQ(app.state(), (CloudVariables{40, 0}));
        EXPECT_EQ(app.game.store().GetInt(game::keys::kSignedOutBest), 40);
        EXPECT_TRUE(app.saves.empty());
    }
    App app(data.Path());
    // Checked straight after the start, before any sign-in, so the 40 can only come from the
    // device.
    EXPECT_EQ(app.state(), (CloudVariables{40, 0}));
    app.InteractiveSignIn(kSignInButton);
    auto& db = app.services().Database();
    // GoogleTest's fatal assertions need a function returning void, and they leave only this
    // lambda: after a failure here the test itself goes on.
    const auto commit = [&](CloudVariables record) {
        auto handle = db.Open(kSaveName, platform::ConflictResolutionStrategy::UseLongestPlaytime);
        ASSERT_TRUE(handle);
        ASSERT_TRUE(db.Commit(*handle, "Last save: elsewhere", game::RecordCodec::Encode(record), 0));
    };
    // A failed open, read or decode ends as nullopt, so the comparison below fails and does not
    // read an absent value.
    const auto cloud = [&] {
        auto handle = db.Open(kSaveName, platform::ConflictResolutionStrategy::UseLongestPlaytime);
        auto bytes = handle ? db.Read(*handle) : std::nullopt;
        return bytes ? game::RecordCodec::Decode(*bytes).record : std::nullopt;
    };

    // The cloud's 10 is below the device's 40, so the best stays 40 while the extra life 1 comes
    // from the cloud. The merged {40, 1} differs from what the cloud holds, hence exactly one
    // save.
    commit({10, 1});
    app.gateway().Load();
    app.Settle();
    EXPECT_EQ(app.state(), (CloudVariables{40, 1}));
    EXPECT_EQ(app.saves, (std::vector<SavedGameStatus>{SavedGameStatus::Success}));
    EXPECT_EQ(cloud(), (CloudVariables{40, 1}));

    // 90 beats 40, so the cloud record is taken whole, and its extra life of 0 replaces the 1 held
    // before.
    commit({90, 0});
    app.gateway().Load();
    app.Settle();
    EXPECT_EQ(app.state(), (CloudVariables{90, 0}));
    EXPECT_EQ(app.saves.size(), 1u) << "a higher cloud best needs no save";

    // The account is signed in now, so 95 must not reach the device key, which keeps its 40.
    game::RunEvents::Of(app.game.world()).newBest.Raise(95);
    app.Settle();
    EXPECT_EQ(app.game.store().GetInt(game::keys::kSignedOutBest), 40);
}

}  // namespace
}  // namespace play_games_script_test
