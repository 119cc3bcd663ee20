// What the game tells and offers a player beyond the bare run, through the real binary: the pause
// panel's three ways on, Enter and Space on the main button, the first run's hint, and the menu's
// short notices. Each check is a scripted run read back from its trace and its stored preferences.
#include "e2e/swerve_run.hpp"
#include "platform/store/preference_store.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace player_guidance_e2e_test {
namespace {

using e2e::RunResult;
using e2e::SwerveRun;
using e2e::TempFolder;
using Json = nlohmann::json;

constexpr float kDt = 1.0f / 32.0f;

std::size_t FrameAt(double seconds) { return static_cast<std::size_t>(std::lround(seconds / kDt)) - 1; }

// A run of `seconds` playing `events` (script events), from the menu unless `scene` says otherwise.
SwerveRun Scripted(const TempFolder& folder, const std::string& name, double seconds, const Json& events,
                   std::optional<int> scene = std::nullopt) {
    const std::filesystem::path script = folder.Path() / (name + ".json");
    std::ofstream(script) << Json{{"events", events}}.dump();
    SwerveRun run;
    run.dt = kDt;
    run.frames = static_cast<std::uint64_t>(std::lround(seconds / kDt));
    run.scene = scene;
    run.script = script.string();
    run.dataDir = folder.Path() / "data";
    run.extraArgs = {"--size", "135x240"};
    return run;
}

Json Press(double time, const std::string& widget) { return {{"time", time}, {"press", widget}}; }
Json Key(double time, const std::string& name) { return {{"time", time}, {"key", "press"}, {"name", name}}; }

// From the menu to a run, signed out: Play, then "Play without" on the warning. The stage is loaded by
// 2.5 s and its run is live by 6 s.
Json ToTheStage(Json then) {
    Json events = Json::array({Press(1.0, "#Canvas/Game/Play"), Press(1.5, "#Canvas/Warning/Box/PlayWithout")});
    for (Json& e : then) events.push_back(std::move(e));
    return events;
}

// The first frame from `from` on where `holds` is true, or -1.
int FirstFrame(const RunResult& result, std::size_t from, const std::function<bool(const Json&)>& holds) {
    for (std::size_t i = from; i < result.trace.size(); ++i)
        if (holds(result.trace[i])) return static_cast<int>(i);
    return -1;
}

std::string TextOf(const Json& frame, const std::string& path) {
    const Json text = e2e::TracedField(frame, path, "Text", "text");
    return text.is_string() ? text.get<std::string>() : "(none)";
}

double RunTime(const Json& frame) {
    const Json time = e2e::TracedField(frame, "ScoreZone", "Score", "totalTime");
    return time.is_number() ? time.get<double>() : -1;
}

// Resume goes on where the run stood, Restart starts the stage afresh, Menu goes to the menu; Enter
// presses Resume.
TEST(PausePanel, ResumeRestartAndMenuEachLeaveThePauseTheirWay) {
    struct Case {
        const char* label;
        Json leave;  // the event that leaves the pause
        int scene;   // where the run is a few seconds later
        bool fresh;  // whether the stage was loaded again
    };
    const Case cases[] = {
        {"Resume", Press(8.0, "#Canvas/PausePanel/Resume"), 1, false},
        {"Enter", Key(8.0, "Return"), 1, false},
        {"Restart", Press(8.0, "#Canvas/PausePanel/Restart"), 1, true},
        {"Menu", Press(8.0, "#Canvas/PausePanel/Menu"), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        SwerveRun run = Scripted(folder, "pause", 10, ToTheStage(Json::array({Key(7.0, "Back"), c.leave})));
        run.traceOnly = {"ScoreZone", "PauseMenu", "Canvas/PausePanel"};
        const RunResult result = e2e::RunSwerve(run, folder);
        ASSERT_EQ(result.status, 0);
        const Json& paused = result.trace[FrameAt(7.5)];
        EXPECT_TRUE(e2e::TracedActive(paused, "Canvas/PausePanel"));
        EXPECT_EQ(TextOf(paused, "Canvas/PausePanel/Restart/Label"), "Restart");
        EXPECT_EQ(TextOf(paused, "Canvas/PausePanel/Menu/Label"), "Menu");
        const double before = RunTime(paused);
        ASSERT_GT(before, 0) << "the run was live when it was paused";
        const Json& last = result.trace.back();
        EXPECT_EQ(last["scene"], c.scene);
        if (c.scene != 1) continue;
        EXPECT_FALSE(e2e::TracedActive(last, "Canvas/PausePanel"));
        EXPECT_EQ(e2e::TracedField(last, "PauseMenu", "PauseMenu", "isPaused"), false);
        const bool reloaded = FirstFrame(result, FrameAt(8.0), [](const Json& f) { return RunTime(f) == 0; }) >= 0;
        EXPECT_EQ(reloaded, c.fresh) << "a fresh stage's clock starts again from 0";
    }
}

// Enter and Space press the button the screen is about: Play in the menu (which, signed out before the
// first run, offers the sign-in warning), Play again after a lost run, and Resume on the pause panel
// (above).
TEST(SubmitKeys, EnterAndSpacePressTheMainButton) {
    for (const char* key : {"Return", "Space"}) {
        SCOPED_TRACE(key);
        TempFolder folder;
        SwerveRun menu = Scripted(folder, "menu", 2, Json::array({Key(1.0, key)}));
        menu.traceOnly = {"Canvas/Warning"};
        const RunResult pressed = e2e::RunSwerve(menu, folder);
        ASSERT_EQ(pressed.status, 0);
        EXPECT_FALSE(e2e::TracedActive(pressed.trace[FrameAt(0.9)], "Canvas/Warning"));
        EXPECT_TRUE(e2e::TracedActive(pressed.trace.back(), "Canvas/Warning")) << "Play was not pressed";
    }
    // No input: the character is hit until the run is lost and the restart display comes.
    TempFolder folder;
    // The interstitial over the restart display is closed first: it takes the keys while it is shown.
    SwerveRun stage = Scripted(folder, "stage", 48,
                               ToTheStage(Json::array({Press(44.0, "#AdNetworkScreen/Screen/Close"), Key(45.0, "Space")})));
    stage.traceOnly = {"ScoreZone", "Canvas/RestartDisplay"};
    const RunResult result = e2e::RunSwerve(stage, folder);
    ASSERT_EQ(result.status, 0);
    const int shown = FirstFrame(result, 0, [](const Json& f) { return e2e::TracedActive(f, "Canvas/RestartDisplay"); });
    ASSERT_GE(shown, 0) << "the run never ended";
    ASSERT_LT(static_cast<std::size_t>(shown), FrameAt(43.0)) << "the run must be over before the key";
    EXPECT_GE(FirstFrame(result, FrameAt(45.0), [](const Json& f) { return RunTime(f) == 0; }), 0)
        << "Space did not play again";
}

// The hint is up in the first run until its first dodge, then never again; a run lost before any dodge
// keeps it for the next.
TEST(DodgeHint, ShowsUntilTheFirstDodgeAndIsRememberedAfterIt) {
    TempFolder folder;
    SwerveRun first = Scripted(folder, "first", 24, Json::array());
    first.lang = "pt-BR";
    first.extraArgs.push_back("--autoplay");
    first.script.clear();
    first.traceOnly = {"ScoreZone", "Canvas/Hint"};
    const RunResult one = e2e::RunSwerve(first, folder);
    ASSERT_EQ(one.status, 0);
    const int stage = FirstFrame(one, 0, [](const Json& f) { return f["scene"] == 1; });
    ASSERT_GT(stage, 0) << "the stage never loaded";
    const Json& early = one.trace[static_cast<std::size_t>(stage) + 30];
    EXPECT_TRUE(e2e::TracedActive(early, "Canvas/Hint"));
    EXPECT_EQ(TextOf(early, "Canvas/Hint"), "Arraste para desviar");
    const int dodged = FirstFrame(one, 0, [](const Json& f) {
        const Json score = e2e::TracedField(f, "ScoreZone", "Score", "score");
        return score.is_number() && score.get<int>() > 0;
    });
    ASSERT_GT(dodged, 0) << "nothing was dodged";
    EXPECT_TRUE(e2e::TracedActive(one.trace[static_cast<std::size_t>(dodged - 1)], "Canvas/Hint"));
    EXPECT_FALSE(e2e::TracedActive(one.trace[static_cast<std::size_t>(dodged + 1)], "Canvas/Hint"));
    {
        platform::PreferenceStore store(one.dataDir / platform::PreferenceStore::kFileName);
        EXPECT_EQ(store.GetInt("dodgeHintSeen", 0), 1);
    }
    SwerveRun second = first;
    second.frames = 400;
    const RunResult two = e2e::RunSwerve(second, folder);
    ASSERT_EQ(two.status, 0);
    ASSERT_GT(FirstFrame(two, 0, [](const Json& f) { return f["scene"] == 1; }), 0) << "the stage never loaded";
    EXPECT_EQ(FirstFrame(two, 0, [](const Json& f) { return e2e::TracedActive(f, "Canvas/Hint"); }), -1);
}

// The menu's notices, in the device's language: a press on the leaderboard or the achievements while
// signed out, then the completed sign-in with the account's name, then a video closed before its end.
TEST(MenuNotices, SayWhatHappenedInTheDevicesLanguage) {
    struct Case {
        const char* lang;
        const char* leaderboard;
        const char* achievements;
        const char* signedIn;
        const char* watchToEnd;
    };
    const Case cases[] = {
        {"pt-BR", "Entre para ver o ranking", "Entre para ver suas conquistas", "Conectado como Jogador",
         "Assista até o fim para ganhar a recompensa"},
        {"en-US", "Sign in to see the leaderboard", "Sign in to see your achievements", "Signed in as Player",
         "Watch to the end for the reward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        TempFolder folder;
        SwerveRun run = Scripted(folder, "notices", 10,
                                 Json::array({Press(1.0, "#Canvas/Game/Leaderboard"), Press(2.0, "#Canvas/Game/Achievements"),
                                              Press(3.0, "#Canvas/Game/SignIn"), Press(3.5, "#GameServicesOverlay/Panel/SignIn"),
                                              Press(6.0, "#Canvas/Game/Reward"), Press(7.0, "#AdNetworkScreen/Screen/Close")}));
        run.lang = c.lang;
        run.traceOnly = {"Canvas/Notices"};
        const RunResult result = e2e::RunSwerve(run, folder);
        ASSERT_EQ(result.status, 0);
        const std::string label = "Canvas/Notices/Box/Label";
        EXPECT_FALSE(e2e::TracedActive(result.trace[FrameAt(0.9)], "Canvas/Notices/Box"));
        EXPECT_EQ(TextOf(result.trace[FrameAt(1.5)], label), c.leaderboard);
        EXPECT_TRUE(e2e::TracedActive(result.trace[FrameAt(1.5)], "Canvas/Notices/Box"));
        EXPECT_EQ(TextOf(result.trace[FrameAt(2.5)], label), c.achievements);
        EXPECT_EQ(TextOf(result.trace[FrameAt(5.0)], label), c.signedIn);
        EXPECT_EQ(TextOf(result.trace[FrameAt(7.5)], label), c.watchToEnd);
        EXPECT_FALSE(e2e::TracedActive(result.trace.back(), "Canvas/Notices/Box")) << "a notice goes after its time";
    }
}

}  // namespace
}  // namespace player_guidance_e2e_test
