/*
 * Plays a local game-services platform the way a running application would: calls go in, frames
 * are stepped, buttons are pressed by their scene path, and the answers arrive in callbacks.
 * Device wraps one such start, and its helpers turn the callback style into plain return values by
 * stepping frames until nothing is pending. What outlives a Device is held in the data folder, so
 * tests build several Devices on one folder to check remembered sign-ins, saved games and scores.
 * Most saved-game and score checks need a successful SignIn first, because signed-out calls are
 * refused.
 */
#include "platform/services/local_game_services.hpp"

#include "platform/core/connectivity.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "support/game_world.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace local_services_test {
namespace local_game_services_test {
namespace {

using platform::ConflictResolutionStrategy;
using platform::DataSource;
using platform::GameServices;
using platform::LocalGameServices;
using platform::SavedGameHandle;
using platform::SavedGameStatus;
using platform::ServicesSettings;
using testsupport::GameWorld;
using Bytes = std::vector<std::uint8_t>;

// The sign-in sheet, the leaderboards and the achievements all appear under this same path.
// Finding it therefore tells that some screen is up, not which one; the tests read the Title or
// the row texts below it for that.
constexpr const char* kSheet = "GameServicesOverlay/Panel";

ServicesSettings TestSettings() {
    ServicesSettings s;
    s.latencyMs = 150;
    s.player = {"Tester", "Testador"};
    s.leaderboards = {{"board", {"Best scores", "Melhores pontuações"}, ""}};
    s.achievements = {{"first", {"First flight", "Primeiro voo"}, {"Finish a run", "Termine uma partida"}},
                      {"second", "Champion", ""}};
    return s;
}

// An empty scene and a local platform on the world's data folder: one start of the application. A second
// Device on the same folder is the next start.
class Device {
public:
    // Connectivity is set before the services are installed and activated, so an offline Device is
    // offline from its first call. That is also why a test that needs a signed-in offline user has
    // to lift the flag for a moment.
    explicit Device(const std::filesystem::path& data, bool offline = false, const char* language = "en")
        : game(data, GameWorld::Options{.language = language}) {
        game.LoadEmptyScene();
        game.world().GetOrAddService<platform::Connectivity>().offline = offline;
        // Ownership goes into Install with the unique_ptr, and the pointer kept here is only
        // borrowed. The cast relies on Install returning the very object it was handed.
        services = static_cast<LocalGameServices*>(&GameServices::Install(
            game.world(), std::make_unique<LocalGameServices>(game.world(), TestSettings(),
                                                              data / platform::ServicesDatabase::kFileName)));
        // An instance that has had neither of these two calls throws from Authenticate even when
        // it is reachable, as the test of the unreachable platform shows.
        services->Configure(true);
        services->Activate();
    }

    // Frames until the platform has delivered everything it owes.
    void Settle() {
        // The cap of 120 frames keeps a completion that never comes from hanging the run; the
        // caller then sees its result still unset. With nothing pending no frame is stepped at
        // all, so code that needs a frame for another reason must call Step itself.
        for (int i = 0; i < 120 && services->PendingCompletions() > 0; ++i) game.Step();
    }
    bool Shown(const std::string& path) { return game.world().Find(path) != nullptr; }

    // Passing a button name expects the sheet to appear and presses that button; nullptr expects
    // the remembered user to be signed in with no press. The result stays empty if no answer came,
    // and an empty optional equals neither true nor false, so comparing with false demands a real
    // refusal.
    std::optional<bool> SignIn(const char* button) {
        std::optional<bool> result;
        services->Authenticate([&](bool ok) { result = ok; });
        // The sheet's objects are looked up by path, so it gets a frame to appear before the check
        // and the press.
        game.Step();
        if (button) {
            EXPECT_TRUE(Shown(std::string(kSheet) + "/" + button));
            game.Press(std::string(kSheet) + "/" + button);
        }
        Settle();
        game.Step();  // the closed sheet goes at the end of a frame
        return result;
    }

    // The callback writes into locals by reference, so Settle has to deliver it before this method
    // returns. If no answer comes, status stays empty and the comparison with expected fails; on a
    // refusal the handle returned is whatever the platform passed along.
    SavedGameHandle Open(const std::string& name, ConflictResolutionStrategy strategy,
                         SavedGameStatus expected = SavedGameStatus::Success) {
        std::optional<SavedGameStatus> status;
        SavedGameHandle handle;
        services->OpenSavedGame(name, DataSource::ReadCacheOrNetwork, strategy, [&](SavedGameStatus s, SavedGameHandle h) {
            status = s;
            handle = std::move(h);
        });
        Settle();
        EXPECT_EQ(status, expected);
        return handle;
    }
    Bytes Read(const SavedGameHandle& handle) {
        Bytes bytes;
        services->ReadSavedData(handle, [&](SavedGameStatus s, Bytes b) {
            EXPECT_EQ(s, SavedGameStatus::Success);
            bytes = std::move(b);
        });
        Settle();
        return bytes;
    }
    // The handle that comes with the answer is dropped, so a test that wants to build on the new
    // version must Open again. A missing answer is turned into InternalError, which differs from
    // both statuses the tests expect here, Success and TimeoutError.
    SavedGameStatus Commit(const SavedGameHandle& handle, Bytes bytes) {
        std::optional<SavedGameStatus> status;
        services->CommitUpdate(handle, "Last save: now", std::move(bytes), [&](SavedGameStatus s, SavedGameHandle) { status = s; });
        Settle();
        return status.value_or(SavedGameStatus::InternalError);
    }
    std::string TextOf(const std::string& path) {
        platform::GameObject* o = game.world().Find(path);
        return o && o->GetComponent<platform::Text>() ? o->GetComponent<platform::Text>()->text : "<none>";
    }

    GameWorld game;
    // Borrowed from the world inside game; not to be used once that world is gone.
    LocalGameServices* services = nullptr;
};

// GoogleTest builds a new fixture for each test, so the folder is shared by the Devices of one
// test but not between tests.
class LocalGameServicesTest : public ::testing::Test {
protected:
    testsupport::TempFolder data{"swerve-services"};
};

TEST_F(LocalGameServicesTest, TheSheetSignsInOnceAndLaterStartsSignInByThemselvesUntilSignOut) {
    {
        // The braces end this start before the next one begins, so whatever the second Device
        // knows about the user must have come from the folder.
        Device first(data.Path());
        EXPECT_EQ(first.SignIn("Cancel"), false);
        EXPECT_FALSE(first.services->IsAuthenticated());
        EXPECT_FALSE(first.Shown(kSheet));
        EXPECT_EQ(first.SignIn("SignIn"), true);
        EXPECT_TRUE(first.services->IsAuthenticated());
        EXPECT_FALSE(first.Shown(kSheet));
    }
    {
        Device second(data.Path());
        // A remembered user is not signed in merely by starting: Authenticate must still be
        // called, but it then answers without a button press.
        EXPECT_FALSE(second.services->IsAuthenticated());
        EXPECT_EQ(second.SignIn(nullptr), true);
        EXPECT_TRUE(second.services->IsAuthenticated());
        second.services->SignOut();
        EXPECT_FALSE(second.services->IsAuthenticated());
    }
    Device third(data.Path());
    std::optional<bool> result;
    third.services->Authenticate([&](bool ok) { result = ok; });
    // Settle is not used because the sheet is meant to stay unanswered. Thirty frames are enough
    // for a 150 ms answer, as the latency test also counts on, so a silent sign-in would have
    // shown itself by now.
    third.game.Step(30);
    EXPECT_TRUE(third.Shown(std::string(kSheet) + "/SignIn")) << "signed out: the sheet asks again";
    EXPECT_EQ(third.TextOf(std::string(kSheet) + "/SignIn/Label"), "Sign in");
    EXPECT_EQ(third.TextOf(std::string(kSheet) + "/Cancel/Label"), "Cancel");
    EXPECT_FALSE(result) << "no answer while the sheet waits";
}

// The screens are the platform's and speak the device's language; their buttons keep their names.
TEST_F(LocalGameServicesTest, TheScreensSpeakTheDevicesLanguage) {
    struct Case {
        const char* language;
        const char* title;
        const char* question;
        const char* signIn;
        const char* cancel;
        const char* board;
        const char* noScores;
        const char* achievements;
        const char* achievement;
        const char* description;
        const char* locked;
        const char* close;
    };
    // The tags carry a region, unlike the plain "en" that Device uses by default, so the choice of
    // language has to cope with both forms.
    const Case cases[] = {
        {"en-US", "Sign in", "Play as Tester?", "Sign in", "Cancel", "Best scores", "No scores yet", "Achievements",
         "First flight", "Finish a run", "Locked", "Close"},
        {"pt-BR", "Entrar", "Jogar como Testador?", "Entrar", "Cancelar", "Melhores pontuações", "Nenhuma pontuação ainda",
         "Conquistas", "Primeiro voo", "Termine uma partida", "Bloqueada", "Fechar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Each language gets its own folder. On a shared one the sign-in of the first pass would
        // be remembered, and the second pass would never see the sheet whose texts it checks.
        testsupport::TempFolder folder{"swerve-services-language"};
        Device device(folder.Path(), false, c.language);
        device.services->Authenticate([](bool) {});
        device.game.Step();
        const std::string sheet = kSheet;
        EXPECT_EQ(device.TextOf(sheet + "/Title"), c.title);
        EXPECT_EQ(device.TextOf(sheet + "/Message"), c.question);
        EXPECT_EQ(device.TextOf(sheet + "/SignIn/Label"), c.signIn);
        EXPECT_EQ(device.TextOf(sheet + "/Cancel/Label"), c.cancel);
        device.game.Press(sheet + "/SignIn");
        device.Settle();
        ASSERT_TRUE(device.services->IsAuthenticated());

        device.services->ShowLeaderboards();
        device.game.Step();
        EXPECT_EQ(device.TextOf(sheet + "/Title"), c.board);
        EXPECT_EQ(device.TextOf(sheet + "/Rows/Row0/Left"), c.noScores);
        EXPECT_EQ(device.TextOf(sheet + "/Close/Label"), c.close);

        // The leaderboards are still open here. The achievements must take over the same panel
        // path, so the old title and rows may not linger.
        device.services->ShowAchievements();
        device.game.Step();
        EXPECT_EQ(device.TextOf(sheet + "/Title"), c.achievements);
        EXPECT_EQ(device.TextOf(sheet + "/Rows/Row0/Left"), c.achievement);
        EXPECT_EQ(device.TextOf(sheet + "/Rows/Row0/Detail"), c.description);
        EXPECT_EQ(device.TextOf(sheet + "/Rows/Row0/Right"), c.locked);
        EXPECT_EQ(device.TextOf(sheet + "/Rows/Row1/Left"), "Champion") << "no Portuguese name: the English one";
        EXPECT_FALSE(device.Shown(sheet + "/Rows/Row1/Detail")) << "no description, no detail line";
        device.game.Press(sheet + "/Close");
        device.game.Step();
        EXPECT_FALSE(device.services->IsScreenShown());
    }
}

// While a screen is shown nothing under it sees the pointer or the keys; "Back" backs out of it.
TEST_F(LocalGameServicesTest, AShownScreenClaimsTheInputAndBackCancelsTheSheet) {
    Device device(data.Path());
    std::optional<bool> result;
    device.services->Authenticate([&](bool ok) { result = ok; });
    device.game.Step();
    platform::Input& input = device.game.input();
    input.PointerDown(3, {20, 20});  // on the shade, far from the panel
    device.game.Step();
    // The pointer is down, yet the game must count no touch and no mouse press, because the screen
    // takes the input before the game can read it.
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    input.PointerUp(3, {20, 20});
    device.game.Step();
    EXPECT_TRUE(device.Shown(kSheet)) << "a press beside the panel neither closes nor answers it";
    input.KeyDown("Back");
    device.game.Step();
    EXPECT_FALSE(input.GetKeyDown("Back"));
    input.KeyUp("Back");
    // Settle brings the answer to the callback; the further frame lets the closed sheet leave the
    // scene before it is looked up.
    device.Settle();
    device.game.Step();
    EXPECT_EQ(result, false);
    EXPECT_FALSE(device.Shown(kSheet));
    // The same spot as before now counts as a touch, which proves that the earlier zero came from
    // the screen and not from the position.
    input.PointerDown(4, {20, 20});
    device.game.Step();
    EXPECT_EQ(input.touchCount(), 1) << "with the sheet gone the pointer is the game's again";
}

// Completions come at the first frame at or after the latency of unscaled time, never inside the call,
// and a stopped game clock does not hold them back.
TEST_F(LocalGameServicesTest, CompletionsComeAfterTheLatencyOfUnscaledTime) {
    Device device(data.Path());
    ASSERT_EQ(device.SignIn("SignIn"), true);
    // The clock is stopped after the sign-in, so the score report is the one call measured with
    // scaled time at a standstill.
    device.game.world().time.timeScale = 0;
    const double asked = device.game.world().time.unscaledTime;
    std::optional<double> answered;
    device.services->ReportScore("board", 10, [&](bool) { answered = device.game.world().time.unscaledTime; });
    EXPECT_FALSE(answered);
    for (int i = 0; i < 30 && !answered; ++i) device.game.Step();
    ASSERT_TRUE(answered);
    // Half a frame on either side admits just the frame nearest to 0.15 s. At 60 frames a second,
    // for example, that is the ninth, 9/60 = 0.15, while the eighth and the tenth are a whole
    // frame off.
    EXPECT_NEAR(*answered - asked, 0.15, device.game.dt() / 2 + 1e-6);
}

TEST_F(LocalGameServicesTest, AnUnreachablePlatformCannotBeAskedToSignIn) {
    Device offline(data.Path(), true);
    EXPECT_FALSE(offline.services->IsReachable());
    bool called = false;
    // The refusal is an exception thrown inside the call, not a false answer. Settling afterwards
    // checks that the callback was not queued as well, since a caller would otherwise handle the
    // same failure twice.
    EXPECT_THROW(offline.services->Authenticate([&](bool) { called = true; }), platform::SignInUnavailable);
    offline.Settle();
    EXPECT_FALSE(called);
    EXPECT_FALSE(offline.Shown(kSheet));

    // This instance is built directly and never configured or activated. It is reachable and still
    // refuses, so reachability alone does not mean that Authenticate may be called.
    GameWorld game(data.Path());
    LocalGameServices inactive(game.world(), TestSettings(), "");
    EXPECT_TRUE(inactive.IsReachable());
    EXPECT_THROW(inactive.Authenticate([](bool) {}), platform::SignInUnavailable);
}

TEST_F(LocalGameServicesTest, SavedGamesAreCreatedEmptyAndKeepAVersionPerCommit) {
    {
        Device device(data.Path());
        device.Open("record", ConflictResolutionStrategy::UseLongestPlaytime, SavedGameStatus::AuthenticationError);
        ASSERT_EQ(device.SignIn("SignIn"), true);
        SavedGameHandle fresh = device.Open("record", ConflictResolutionStrategy::UseLongestPlaytime);
        EXPECT_EQ(fresh.version, 0);
        EXPECT_TRUE(device.Read(fresh).empty());
        EXPECT_EQ(device.Commit(fresh, {1, 2, 3}), SavedGameStatus::Success);
        SavedGameHandle next = device.Open("record", ConflictResolutionStrategy::UseLongestPlaytime);
        EXPECT_EQ(next.version, 1);
        EXPECT_EQ(next.description, "Last save: now");
        EXPECT_EQ(device.Commit(next, {4, 5}), SavedGameStatus::Success);
        // Creation counts as a version: the empty version 0, then {1, 2, 3} as version 1 and {4,
        // 5} as version 2 make three. The refused open before the sign-in added none.
        EXPECT_EQ(device.services->Database().VersionCount("record"), 3);
    }
    Device restarted(data.Path());
    ASSERT_EQ(restarted.SignIn(nullptr), true);
    EXPECT_EQ(restarted.Read(restarted.Open("record", ConflictResolutionStrategy::UseLongestPlaytime)), (Bytes{4, 5}));
}

// Two commits from the same opened version: the second one conflicts, and the next open settles it by
// the strategy it names.
TEST_F(LocalGameServicesTest, ConflictingCommitsAreSettledByTheOpensStrategy) {
    struct Case {
        ConflictResolutionStrategy strategy;
        Bytes settled;
    };
    // In each round {9} is the common base, {1} the first commit and {2} the second. UseManual and
    // UseUnmerged both read {1}, the commit that came first.
    const Case cases[] = {
        {ConflictResolutionStrategy::UseLongestPlaytime, {2}},  // committed later in the same start: played longer
        {ConflictResolutionStrategy::UseOriginal, {1}},
        {ConflictResolutionStrategy::UseMostRecentlySaved, {2}},
        {ConflictResolutionStrategy::UseLastKnownGood, {9}},  // what both commits started from
        {ConflictResolutionStrategy::UseManual, {1}},
        {ConflictResolutionStrategy::UseUnmerged, {1}},
    };
    Device device(data.Path());
    ASSERT_EQ(device.SignIn("SignIn"), true);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // The name follows the row's index, and the check after the loop opens "game4" as the
        // UseManual row. Adding a row above that one or reordering the table means changing that
        // name too.
        const std::string name = "game" + std::to_string(n++);
        ASSERT_EQ(device.Commit(device.Open(name, c.strategy), {9}), SavedGameStatus::Success);
        SavedGameHandle a = device.Open(name, c.strategy);
        // Both handles must be opened before either is committed. Opened after the first commit, b
        // would start from {1} and there would be no conflict.
        SavedGameHandle b = device.Open(name, c.strategy);
        ASSERT_EQ(device.Commit(a, {1}), SavedGameStatus::Success);
        // The conflicting commit still reports Success; the conflict comes to light at the next
        // open.
        ASSERT_EQ(device.Commit(b, {2}), SavedGameStatus::Success);
        EXPECT_EQ(device.Read(device.Open(name, c.strategy)), c.settled);
    }
    // Manual leaves the conflict for a later open to settle.
    EXPECT_EQ(device.Read(device.Open("game4", ConflictResolutionStrategy::UseMostRecentlySaved)), (Bytes{2}));
}

// Three devices commit from one version after 1 s, 100 s and 2 s of play: each version records how long
// its device had played, and the one played longest wins, whichever order the commits came in.
TEST_F(LocalGameServicesTest, EveryConflictingCommitTakesPartAndTheLongestPlayedWins) {
    struct Played {
        float seconds;
        Bytes bytes;
    };
    // The longest play sits in the middle, so neither "first commit wins" nor "last commit wins"
    // could pass.
    const Played devices[] = {{1, {1}}, {100, {2}}, {2, {3}}};
    std::vector<std::unique_ptr<Device>> started;
    std::vector<SavedGameHandle> handles;
    for (std::size_t i = 0; i < std::size(devices); ++i) {
        started.push_back(std::make_unique<Device>(data.Path()));
        // The first device presses the button; the others share its folder and are signed in from
        // what it stored.
        if (i == 0) ASSERT_EQ(started.back()->SignIn("SignIn"), true);
        else ASSERT_EQ(started.back()->SignIn(nullptr), true);
        handles.push_back(started.back()->Open("record", ConflictResolutionStrategy::UseLongestPlaytime));
        // Version 0 for all three confirms that they start from the same base, without which the
        // later commits would not conflict.
        EXPECT_EQ(handles.back().version, 0);
    }
    for (std::size_t i = 0; i < std::size(devices); ++i) {
        Device& device = *started[i];
        // Signing in and opening have already used up part of the playing time, so just the
        // remainder is stepped. The target must stay above that elapsed time; the first device's 1
        // s is the tightest.
        device.game.StepSeconds(devices[i].seconds - device.game.world().time.unscaledTime);
        ASSERT_EQ(device.Commit(handles[i], devices[i].bytes), SavedGameStatus::Success);
    }
    EXPECT_EQ(started[0]->Read(started[0]->Open("record", ConflictResolutionStrategy::UseLongestPlaytime)), (Bytes{2}));
}

TEST_F(LocalGameServicesTest, TheBoardKeepsEachPlayersBestAndRefusesReportsWhileSignedOut) {
    Device device(data.Path());
    std::vector<bool> answers;
    // The capture has to exist before the refused report, or the message would be missed.
    platform::LogCapture log;
    device.services->ReportScore("board", 900, [&](bool ok) { answers.push_back(ok); });
    device.Settle();
    EXPECT_TRUE(log.Contains("score 900 refused: no user is signed in"));
    ASSERT_EQ(device.SignIn("SignIn"), true);
    // The best runs 500, 500, 700, 700. A score below the best is still answered with true, since
    // it was accepted even though it changes nothing on the board.
    for (std::int64_t score : {500, 300, 700, 600}) device.services->ReportScore("board", score, [&](bool ok) { answers.push_back(ok); });
    device.services->ReportScore("unknown", 5, [&](bool ok) { answers.push_back(ok); });
    device.Settle();
    // Answers arrive in the order of the calls: the signed-out 900, the four scores, then the
    // board that the settings do not know.
    EXPECT_EQ(answers, (std::vector<bool>{false, true, true, true, true, false}));
    const auto scores = device.services->Database().Scores("board");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].score, 700);

    device.services->ShowLeaderboards();
    device.game.Step();
    const std::string row = std::string(kSheet) + "/Rows/Row0";
    EXPECT_EQ(device.TextOf(row + "/Left"), "1. Tester");
    EXPECT_EQ(device.TextOf(row + "/Right"), "700");
    auto* back = device.game.world().Find(row)->GetComponent<platform::Image>();
    EXPECT_GT(back->color.a, 0.5f) << "the player's own row is marked";
    device.game.Press(std::string(kSheet) + "/Close");
    device.game.Step();
    EXPECT_FALSE(device.Shown(kSheet));
    EXPECT_FALSE(device.services->IsScreenShown());
}

TEST_F(LocalGameServicesTest, AchievementsAreShownLockedUntilUnlocked) {
    Device device(data.Path());
    ASSERT_EQ(device.SignIn("SignIn"), true);
    device.services->ShowAchievements();
    device.game.Step();
    EXPECT_EQ(device.TextOf(std::string(kSheet) + "/Rows/Row0/Left"), "First flight");
    EXPECT_EQ(device.TextOf(std::string(kSheet) + "/Rows/Row0/Right"), "Locked");
    EXPECT_EQ(device.TextOf(std::string(kSheet) + "/Rows/Row1/Right"), "Locked");
    device.game.Press(std::string(kSheet) + "/Close");

    std::vector<bool> answers;
    // A progress of 100.0 unlocks an achievement, while an id absent from the settings is answered
    // with false.
    device.services->ReportProgress("first", 100.0, [&](bool ok) { answers.push_back(ok); });
    device.services->ReportProgress("nope", 100.0, [&](bool ok) { answers.push_back(ok); });
    device.Settle();
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    device.services->ShowAchievements();
    device.game.Step();
    EXPECT_EQ(device.TextOf(std::string(kSheet) + "/Rows/Row0/Right"), "Unlocked");
    // Rows follow the order of the settings, so Row1 is "second"; it must stay locked when its
    // neighbour is unlocked.
    EXPECT_EQ(device.TextOf(std::string(kSheet) + "/Rows/Row1/Right"), "Locked");
}

// The local account's scores are kept under its English name: they stay the player's own whichever
// language they were made in, and show under the name in the language of the day.
TEST_F(LocalGameServicesTest, ThePlayersScoresStayTheirsAcrossLanguages) {
    {
        Device english(data.Path());
        ASSERT_EQ(english.SignIn("SignIn"), true);
        english.services->ReportScore("board", 40, [](bool) {});
        english.Settle();
    }
    Device device(data.Path(), false, "pt-BR");
    ASSERT_EQ(device.SignIn(nullptr), true);
    device.services->ReportScore("board", 70, [](bool) {});
    device.Settle();
    device.services->ShowLeaderboards();
    device.game.Step();
    EXPECT_EQ(device.TextOf(std::string(kSheet) + "/Rows/Row0/Left"), "1. Testador");
    EXPECT_EQ(device.TextOf(std::string(kSheet) + "/Rows/Row0/Right"), "70") << "the English run's 40 was beaten";
    // Were scores kept under the displayed name, Testador's 70 and Tester's 40 would fill two
    // rows. No second row means both reports went to one player.
    EXPECT_FALSE(device.Shown(std::string(kSheet) + "/Rows/Row1"));
}

// A line alone on its row, as an empty board's, has the whole width, so that it stays on one line.
TEST_F(LocalGameServicesTest, AnEmptyBoardSaysSoAcrossTheWholeRow) {
    // Portuguese has the longer of the two empty-board texts, which makes it the harder one to fit
    // on a line.
    Device device(data.Path(), false, "pt-BR");
    ASSERT_EQ(device.SignIn("SignIn"), true);
    device.services->ShowLeaderboards();
    device.game.Step();
    const std::string row = std::string(kSheet) + "/Rows/Row0";
    EXPECT_EQ(device.TextOf(row + "/Left"), "Nenhuma pontuação ainda");
    EXPECT_FALSE(device.Shown(row + "/Right"));
    auto* left = device.game.world().Find(row + "/Left")->GetComponent<platform::RectTransform>();
    // An anchor of 1 puts the text's right edge at that of its row, the space that a score in the
    // Right column would otherwise share.
    EXPECT_FLOAT_EQ(left->anchorMax.x, 1.0f);
}

TEST_F(LocalGameServicesTest, OfflineSavedGamesOpenFromTheDeviceButNothingIsCommitted) {
    {
        Device device(data.Path());
        ASSERT_EQ(device.SignIn("SignIn"), true);
        ASSERT_EQ(device.Commit(device.Open("record", ConflictResolutionStrategy::UseLongestPlaytime), {7}),
                  SavedGameStatus::Success);
    }
    Device offline(data.Path(), true);
    // Signed in before the connection went: the platform still holds the user.
    offline.services->Activate();
    // Authenticate throws while offline, so the connection is lifted just long enough to sign in
    // and then taken away again.
    offline.game.world().GetOrAddService<platform::Connectivity>().offline = false;
    ASSERT_EQ(offline.SignIn(nullptr), true);
    offline.game.world().GetOrAddService<platform::Connectivity>().offline = true;
    SavedGameHandle handle = offline.Open("record", ConflictResolutionStrategy::UseLongestPlaytime);
    EXPECT_EQ(offline.Read(handle), (Bytes{7}));
    // Reading works from the device's copy, but a commit needs the connection and ends in
    // TimeoutError.
    EXPECT_EQ(offline.Commit(handle, {8}), SavedGameStatus::TimeoutError);
    std::optional<SavedGameStatus> networkOnly;
    // Open asks for ReadCacheOrNetwork, which may fall back on the device's copy. The direct call
    // is needed to ask for the network alone, which has no such fallback.
    offline.services->OpenSavedGame("record", DataSource::ReadNetworkOnly, ConflictResolutionStrategy::UseLongestPlaytime,
                                    [&](SavedGameStatus s, SavedGameHandle) { networkOnly = s; });
    offline.Settle();
    EXPECT_EQ(networkOnly, SavedGameStatus::TimeoutError);
}

}  // namespace
}  // namespace local_game_services_test
}  // namespace local_services_test
