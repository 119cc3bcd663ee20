// A player's whole first session through the real binary, from a fresh install to quitting, and the next
// start on the same data with a run of its own: options, a skin, signing in, a rewarded video, a run with
// four points, the game over and its interstitial, play again, the menu and quit. The session is first
// played in a test world, waiting for what the screen shows, and written down as a script by frame; the
// binary then plays that script, and its trace, log and stored files are read back.
#include "ads/ad_mob_manager.hpp"
#include "e2e/drag_bot.hpp"
#include "e2e/script_recorder.hpp"
#include "e2e/swerve_run.hpp"
#include "gameplay/player.hpp"
#include "persistence/play_games_script.hpp"
#include "persistence/save_manager.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/services/services_database.hpp"
#include "platform/store/preference_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace e2e {
namespace journey_e2e_test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using platform::PreferenceStore;
using platform::ServicesDatabase;

constexpr float kDt = 1.0f / 32.0f;
constexpr std::uint64_t kSeed = 7;
constexpr const char* kSaveName = "swerve_record";

// What the checks read of each frame, and no more: tracing is most of what such a run costs.
SwerveRun SessionRun(const fs::path& script, std::uint64_t frames, const fs::path& dataDir) {
    SwerveRun run;
    run.seed = kSeed;
    run.dt = kDt;
    run.frames = frames;
    run.script = script.string();
    run.dataDir = dataDir;
    run.extraArgs = {"--size", "135x240"};
    run.traceAlone = {"Player", "Player/Nyan", "Player/Diz", "Essentials", "Essentials/SaveManager",
                      "Essentials/PlayGames", "Canvas/Game/Status", "Canvas/Game/Best/Score",
                      "Canvas/Options/Box/Side/RightToLeft", "Canvas/Skins/Box/NyanButton", "Canvas/QuitAsk",
                      "Canvas/RestartDisplay", "AdNetworkScreen"};
    return run;
}

testsupport::GameWorldOptions WorldOptions() { return {.seed = kSeed, .dt = kDt, .language = "en"}; }

bool Shown(testsupport::GameWorld& game, const char* path) { return game.world().Find(path) != nullptr; }
bool SignedIn() { return game::PlayGamesScript::Instance && game::PlayGamesScript::Instance->IsUserLoggedIn(); }
int ActiveScene(testsupport::GameWorld& game) { return game.world().scenes.ActiveBuildIndex(); }

// The interstitial of a game over lies over the restart display until its close button can be pressed.
void CloseInterstitial(ScriptRecorder& player, testsupport::GameWorld& game) {
    ASSERT_TRUE(player.WaitUntil([&] { return Shown(game, "AdNetworkScreen"); }, 1)) << "no interstitial";
    player.Wait(1.2f);
    player.Press("AdNetworkScreen/Screen/Close");
}

// Runs are lost quickly by a finger that seeks the obstacles out; its touches join the script.
class SeekingFinger {
public:
    SeekingFinger(ScriptRecorder& player, testsupport::GameWorld& game) : player(player), bot(game, DragBot::Mode::Seek) {
        player.beforeEachFrame = [this] { bot.BeforeFrame(); };
    }
    ~SeekingFinger() {
        player.beforeEachFrame = nullptr;
        player.AddEvents(bot.Script()["events"]);
    }
    SeekingFinger(const SeekingFinger&) = delete;
    SeekingFinger& operator=(const SeekingFinger&) = delete;

private:
    ScriptRecorder& player;
    DragBot bot;
};

// From the start of a run to the restart display, its interstitial closed.
void LoseTheRun(ScriptRecorder& player, testsupport::GameWorld& game, const char* which) {
    ASSERT_TRUE(player.WaitUntil([&] { return Shown(game, "Canvas/RestartDisplay"); }, 60)) << which << " did not end";
    CloseInterstitial(player, game);
}

// From the restart display back to the menu, and Yes on the quit question that Escape asks there.
void QuitFromTheRestartDisplay(ScriptRecorder& player, testsupport::GameWorld& game) {
    player.Press("Canvas/RestartDisplay/Menu");
    ASSERT_TRUE(player.WaitUntil([&] { return ActiveScene(game) == 0; }, 2));
    player.Wait(0.7f);
    player.PressKey("Escape");  // nothing open: the quit question
    player.Wait(0.3f);
    player.Press("Canvas/QuitAsk/Box/Yes");
}

// The first session, from the first opening of the menu to Yes on the quit question.
void PlayFirstSession(ScriptRecorder& player, testsupport::GameWorld& game) {
    game.LoadScene(0);
    player.Wait(0.7f);  // the menu fades in
    player.Press("Canvas/Game/Options");
    player.Wait(0.4f);
    player.Press("Canvas/Options/Box/MusicSwitch");  // off
    player.Press("Canvas/Options/Box/SfxSwitch");    // off
    player.Wait(0.5f);
    player.Press("Canvas/Options/Box/MusicSwitch");  // on again
    player.Press("Canvas/Options/Box/Side/RightToLeft");
    player.Wait(0.3f);
    player.PressKey("Escape");  // closes the options
    player.Wait(0.4f);
    player.Press("Canvas/Game/Skins");
    player.Wait(0.4f);
    player.Press("Canvas/Skins/Box/NyanButton");
    player.Press("Canvas/Skins/Box/Close");
    player.Wait(0.4f);
    player.Press("Canvas/Game/SignIn");
    ASSERT_TRUE(player.WaitUntil([&] { return Shown(game, "GameServicesOverlay/Panel/SignIn"); }, 2)) << "no sign-in sheet";
    player.Wait(0.3f);
    player.Press("GameServicesOverlay/Panel/SignIn");
    ASSERT_TRUE(player.WaitUntil(SignedIn, 2)) << "the sign-in did not complete";
    ASSERT_TRUE(player.WaitUntil([] { return game::AdMobManager::instance->CanWatchRewardVideo(); }, 5))
        << "no rewarded video loaded";
    player.Press("Canvas/Game/Reward");
    ASSERT_TRUE(player.WaitUntil([&] {
        return game::SaveManager::instance->State.extraLife == 1 && !Shown(game, "AdNetworkScreen");
    }, 10)) << "the video gave no extra life";
    player.Wait(0.3f);
    player.Press("Canvas/Game/Play");  // signed in: no warning
    ASSERT_TRUE(player.WaitUntil([&] { return ActiveScene(game) == 1; }, 2));

    {
        SeekingFinger finger(player, game);
        LoseTheRun(player, game, "the first run");
        if (::testing::Test::HasFatalFailure()) return;
        player.Press("Canvas/RestartDisplay/Replay");
        ASSERT_TRUE(player.WaitUntil([&] { return !Shown(game, "Canvas/RestartDisplay"); }, 2));
        LoseTheRun(player, game, "the second run");
        if (::testing::Test::HasFatalFailure()) return;
    }
    QuitFromTheRestartDisplay(player, game);
}

// The next start: signed in by itself; the record comes back with the first load, which opening the
// skins panel asks for; then a run on the stored choices to its end, the menu and quit.
void PlaySecondSession(ScriptRecorder& player, testsupport::GameWorld& game, int best) {
    game.LoadScene(0);
    ASSERT_TRUE(player.WaitUntil(SignedIn, 3)) << "no automatic sign-in in the test world";
    player.Wait(0.3f);
    player.Press("Canvas/Game/Skins");
    ASSERT_TRUE(player.WaitUntil([&] { return game::SaveManager::instance->State.Highscore == best; }, 2))
        << "the record did not come back in the test world: " << game::SaveManager::instance->State.Highscore
        << " for " << best;
    player.Press("Canvas/Skins/Box/Close");
    player.Wait(0.3f);
    player.Press("Canvas/Game/Play");
    ASSERT_TRUE(player.WaitUntil([&] { return ActiveScene(game) == 1; }, 2));
    {
        SeekingFinger finger(player, game);
        LoseTheRun(player, game, "the run after the restart");
        if (::testing::Test::HasFatalFailure()) return;
    }
    QuitFromTheRestartDisplay(player, game);
}

constexpr auto Field = TracedField;
constexpr auto Active = TracedActive;
bool Traced(const Json& frame, const std::string& path) { return FindTraced(frame, path) != nullptr; }
int Scene(const Json& frame) { return frame.value("scene", -1); }
// -1 outside the stage.
int Health(const Json& frame) {
    const Json health = Field(frame, "Player", "Player", "health");
    return health.is_number() ? health.get<int>() : -1;
}
Json Record(const Json& frame) { return Field(frame, "Essentials/SaveManager", "SaveManager", "State"); }
std::string Text(const Json& frame, const std::string& path) {
    const Json text = Field(frame, path, "Text", "text");
    return text.is_string() ? text.get<std::string>() : "";
}
// Whether the catalogue's source of that clip plays in the frame.
bool Playing(const Json& frame, const std::string& clip) {
    const Json* essentials = FindTraced(frame, "Essentials");
    if (!essentials) return false;
    for (const auto& [type, fields] : essentials->at("components").items())
        if (type.starts_with("AudioSource") && fields["clip"] == clip) return fields["isPlaying"].get<bool>();
    return false;
}

template <class Test>
int FirstFrame(const std::vector<Json>& trace, std::size_t from, Test test) {
    for (std::size_t i = from; i < trace.size(); ++i)
        if (test(trace[i])) return static_cast<int>(i);
    return -1;
}
template <class Test>
int CountFrames(const std::vector<Json>& trace, std::size_t from, std::size_t to, Test test) {
    int n = 0;
    for (std::size_t i = from; i < std::min(to, trace.size()); ++i) n += test(trace[i]) ? 1 : 0;
    return n;
}

// Frames in [from, to) whose health is lower than the frame before.
int Hits(const std::vector<Json>& trace, std::size_t from, std::size_t to) {
    int hits = 0;
    for (std::size_t i = from + 1; i < std::min(to, trace.size()); ++i)
        hits += Health(trace[i]) >= 0 && Health(trace[i]) < Health(trace[i - 1]);
    return hits;
}

// The saved game as the record tool reads it: "Highscore=N extraLife=M".
std::string DecodedSavedGame(const fs::path& dataDir, const fs::path& folder) {
    ServicesDatabase db(dataDir / ServicesDatabase::kFileName);
    auto handle = db.Open(kSaveName, platform::ConflictResolutionStrategy::UseLongestPlaytime);
    if (!handle) return "no saved game";
    auto bytes = db.Read(*handle);
    if (!bytes) return "an unreadable saved game";
    const fs::path file = folder / "saved.bin";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()),
                                                static_cast<std::streamsize>(bytes->size()));
    TempFolder toolFolder;
    RunResult decoded = RunTool(fs::path(SWERVE_BINARY).parent_path() / "swerve-record", {"decode", file.string()}, toolFolder);
    std::ifstream out(toolFolder.File("stdout.txt"));
    std::string line;
    std::getline(out, line);
    return decoded.status == 0 ? line : "the record tool failed: " + ::testing::PrintToString(decoded.stderrLines);
}

// What a session left on disk: the stored choices, the platform's saved game and its leaderboard.
void ExpectStoredSession(const fs::path& dataDir, const fs::path& folder, int best, const std::string& leaderboard) {
    {
        PreferenceStore store(dataDir / PreferenceStore::kFileName);
        const std::pair<const char*, int> switches[] = {{"FIRSTTIMEOPENING", 0}, {"musicOn", 1}, {"sfxOn", 0}, {"login", 1}};
        for (const auto& [key, value] : switches) EXPECT_EQ(store.GetInt(key, -1), value) << key;
        EXPECT_EQ(store.GetString("orientation"), "RightToLeft");
        EXPECT_EQ(store.GetString("selectedDiz"), "Nyan");
    }
    EXPECT_EQ(DecodedSavedGame(dataDir, folder), "Highscore=" + std::to_string(best) + " extraLife=0");
    ServicesDatabase db(dataDir / ServicesDatabase::kFileName);
    const auto scores = db.Scores(leaderboard);
    ASSERT_EQ(scores.size(), 1u) << leaderboard;
    EXPECT_EQ(scores[0].player, "Player");
    EXPECT_EQ(scores[0].score, best);
}

// Yes on the quit question ends the application in the menu; the frame limit is never reached.
void ExpectQuitInTheMenu(const RunResult& run, std::uint64_t quitFrame) {
    ASSERT_EQ(run.status, 0) << ::testing::PrintToString(run.stderrLines);
    ASSERT_LT(run.trace.size(), quitFrame + 8) << "the game did not quit";
    ASSERT_GE(run.trace.size(), quitFrame - 2);
    EXPECT_TRUE(Active(run.trace.back(), "Canvas/QuitAsk"));
    EXPECT_EQ(Scene(run.trace.back()), 0);
    EXPECT_TRUE(run.LogContains("Device: quit requested"));
}

// A run from the first frame of the stage to its restart display: how many points it took, and that an
// interstitial lies over the display. Returns the display's first frame.
int ExpectRunLost(const std::vector<Json>& trace, int stage, int points) {
    const auto from = static_cast<std::size_t>(stage);
    EXPECT_EQ(Health(trace[from + 1]), points);
    EXPECT_TRUE(Active(trace[from + 1], "Player/Nyan"));
    EXPECT_FALSE(Active(trace[from + 1], "Player/Diz"));
    EXPECT_FALSE(Traced(trace[from + 1], "AdNetworkScreen"));
    EXPECT_TRUE(Playing(trace[from + 5], "sounds/stage_bgm.ogg"));
    const int restart = FirstFrame(trace, from, [](const Json& f) { return Active(f, "Canvas/RestartDisplay"); });
    if (restart < 0) {
        ADD_FAILURE() << "the run from frame " << stage << " did not end";
        return static_cast<int>(trace.size());
    }
    EXPECT_EQ(Hits(trace, from + 1, static_cast<std::size_t>(restart)), points);
    // With the effects off the lost run plays no "Dead".
    EXPECT_EQ(CountFrames(trace, from, static_cast<std::size_t>(restart), [](const Json& f) { return Playing(f, "sounds/dead.ogg"); }), 0);
    EXPECT_TRUE(Traced(trace[static_cast<std::size_t>(restart)], "AdNetworkScreen")) << "no interstitial with the restart display";
    EXPECT_EQ(Record(trace[static_cast<std::size_t>(restart)])["extraLife"], 0) << "the extra life outlived its run";
    return restart;
}

// The first frame of a stage from `from` on: the lost run's character stays dead until the stage reloads.
int FirstStageFrame(const std::vector<Json>& trace, std::size_t from) {
    return FirstFrame(trace, from, [](const Json& f) { return Field(f, "Player", "Player", "isDead") == false; });
}

TEST(JourneyEndToEnd, AFreshInstallPlaysThroughToQuitAndItsChoicesAndRecordSurviveTheNextStart) {
    TempFolder folder;
    const fs::path dataDir = folder.Path() / "data";

    // The test world keeps its own data, apart from the binary's. One world at a time: the game's
    // static instances belong to the first world that sets them until it is gone.
    const fs::path worldData = folder.Path() / "world-data";
    fs::create_directories(worldData);

    // --- The first session: played in a test world, then by the binary on an empty data folder.
    std::uint64_t quitFrame = 0;
    {
        testsupport::GameWorld world(worldData, WorldOptions());
        ScriptRecorder first(world);
        PlayFirstSession(first, world);
        ASSERT_FALSE(HasFatalFailure());
        first.Save(folder.Path() / "first.json");
        quitFrame = first.Frames();
    }

    RunResult one = RunSwerve(SessionRun(folder.Path() / "first.json", quitFrame + 64, dataDir), folder);
    ExpectQuitInTheMenu(one, quitFrame);
    ASSERT_FALSE(HasFatalFailure());
    const auto& trace = one.trace;

    // Options: the menu music stops with the switch and comes back with it. Escape then closes the
    // options without asking to quit; had it not, the script's press on the skins button, hidden
    // behind them, could not have been played and the run would have stopped on it.
    ASSERT_TRUE(Playing(trace[30], "sounds/home_bgm.ogg"));
    const int musicOff = FirstFrame(trace, 30, [](const Json& f) { return !Playing(f, "sounds/home_bgm.ogg"); });
    ASSERT_GT(musicOff, 30) << "the music switch did not stop the menu music";
    const int musicOn = FirstFrame(trace, static_cast<std::size_t>(musicOff),
                                   [](const Json& f) { return Playing(f, "sounds/home_bgm.ogg"); });
    ASSERT_GT(musicOn, musicOff) << "the music switch did not start it again";
    const int sideChosen = FirstFrame(trace, 0, [](const Json& f) {
        return Field(f, "Canvas/Options/Box/Side/RightToLeft", "Toggle", "isOn") == true;
    });
    ASSERT_GE(sideChosen, musicOn) << "the right-to-left side was not chosen";

    // The chosen skin's button cannot be chosen again; signing in shows in the status line.
    const int signedIn = FirstFrame(trace, 0, [](const Json& f) { return Text(f, "Canvas/Game/Status") == "True"; });
    ASSERT_GT(signedIn, sideChosen) << "not signed in";
    EXPECT_EQ(Field(trace[static_cast<std::size_t>(signedIn)], "Canvas/Skins/Box/NyanButton", "Button", "interactable"), false);
    EXPECT_TRUE(one.LogContains("GameServices: signed in as Player"));

    // The video's extra life is in the record before the run, and the run takes four points to lose.
    const int stage = FirstStageFrame(trace, 0);
    ASSERT_GT(stage, signedIn) << "the stage never loaded";
    EXPECT_EQ(CountFrames(trace, 0, static_cast<std::size_t>(stage), [](const Json& f) { return Active(f, "Canvas/QuitAsk"); }), 0);
    EXPECT_EQ(Record(trace[static_cast<std::size_t>(signedIn)])["extraLife"], 0);
    EXPECT_EQ(Record(trace[static_cast<std::size_t>(stage - 1)])["extraLife"], 1);
    const int restart = ExpectRunLost(trace, stage, 4);
    ASSERT_LT(restart, static_cast<int>(trace.size()));
    const int firstBest = Record(trace[static_cast<std::size_t>(restart)])["Highscore"].get<int>();
    EXPECT_GT(firstBest, 0) << "the seeking finger still lets some obstacles by";

    // Play again: three points now, and a second game over with its own interstitial.
    const int again = FirstStageFrame(trace, static_cast<std::size_t>(restart));
    ASSERT_GT(again, restart) << "play again started no run";
    const int secondRestart = ExpectRunLost(trace, again, 3);
    const int menu = FirstFrame(trace, static_cast<std::size_t>(secondRestart), [](const Json& f) { return Scene(f) == 0; });
    ASSERT_GT(menu, secondRestart) << "the menu button did not return to the menu";
    const int best = Record(trace.back())["Highscore"].get<int>();
    EXPECT_GE(best, firstBest);
    EXPECT_EQ(Text(trace.back(), "Canvas/Game/Best/Score"), std::to_string(best));
    const std::string leaderboard = Field(trace.back(), "Essentials/PlayGames", "PlayGamesScript", "leaderboard").get<std::string>();
    {
        SCOPED_TRACE("after the first session");
        ExpectStoredSession(dataDir, folder.Path(), best, leaderboard);
    }

    // --- The next start on the same data.
    std::uint64_t secondQuit = 0;
    {
        testsupport::GameWorld world(worldData, WorldOptions());
        ScriptRecorder second(world);
        PlaySecondSession(second, world, best);
        ASSERT_FALSE(HasFatalFailure());
        second.Save(folder.Path() / "second.json");
        secondQuit = second.Frames();
    }
    RunResult two = RunSwerve(SessionRun(folder.Path() / "second.json", secondQuit + 64, dataDir), folder);
    ExpectQuitInTheMenu(two, secondQuit);
    ASSERT_FALSE(HasFatalFailure());
    const auto& later = two.trace;
    EXPECT_TRUE(two.LogContains("NOT First Time Opening"));
    EXPECT_TRUE(two.LogContains("GameServices: signed in as Player"));
    const int reopened = FirstStageFrame(later, 0);
    ASSERT_GT(reopened, 32) << "the stage never loaded";
    const Json& inMenu = later[static_cast<std::size_t>(reopened - 1)];
    EXPECT_EQ(Text(inMenu, "Canvas/Game/Status"), "True");
    EXPECT_EQ(Text(inMenu, "Canvas/Game/Best/Score"), std::to_string(best));
    EXPECT_EQ(Field(inMenu, "Canvas/Options/Box/Side/RightToLeft", "Toggle", "isOn"), true);
    EXPECT_EQ(Field(inMenu, "Canvas/Skins/Box/NyanButton", "Button", "interactable"), false);
    // Before Play stops it: the press comes more than the fade-out's 16 frames before the stage.
    EXPECT_TRUE(Playing(later[static_cast<std::size_t>(reopened - 20)], "sounds/home_bgm.ogg"));
    // No video this time: three points.
    ExpectRunLost(later, reopened, 3);
    const int laterBest = Record(later.back())["Highscore"].get<int>();
    EXPECT_GE(laterBest, best);
    SCOPED_TRACE("after the next start");
    ExpectStoredSession(dataDir, folder.Path(), laterBest, leaderboard);
}

}  // namespace
}  // namespace journey_e2e_test
}  // namespace e2e
