// The runner itself, through the real binary, against the small assets folder in fixtures/runner.
#include "swerve_run.hpp"
#include "support/file_bytes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace e2e {
namespace runner_test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Sets nothing but the assets folder, so a test that leaves frames, dt or scene alone runs with
// SwerveRun's own defaults.
SwerveRun FixtureRun() {
    SwerveRun run;
    run.assets = Fixture("runner");
    return run;
}

// The scene test below relies on this giving a null Json for a path the frame does not hold.
constexpr auto Object = TracedObject;

// One command line to be refused: args are added to a complete set of options, and fragment must
// appear in the single line on stderr.
struct BadUsage {
    std::vector<std::string> args;
    std::string fragment;
};

class RunnerRefuses : public ::testing::TestWithParam<BadUsage> {};

TEST_P(RunnerRefuses, WithStatusTwoAndOneLine) {
    TempFolder folder;
    std::vector<std::string> args = {"--headless", "--data-dir", (folder.Path() / "data").string(),
                                     "--assets", Fixture("runner").string(), "--frames", "3"};
    // The arguments under test go last on purpose: a bare "--seed" then has nothing after it,
    // which is what "needs a value" is about. Placed earlier, it would be followed by another
    // option.
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    RunResult result = RunWithArgs(args, folder);
    EXPECT_EQ(result.status, 2);
    // This has to be an ASSERT, since the next line indexes the first element.
    ASSERT_EQ(result.stderrLines.size(), 1u) << ::testing::PrintToString(result.stderrLines);
    EXPECT_NE(result.stderrLines[0].find(GetParam().fragment), std::string::npos) << result.stderrLines[0];
}

// The range "from 0 to 2" comes from the three scenes in the runner fixture's build list, so
// adding a scene there changes the expected message. The two /no/such/folder cases need a folder
// that does not exist on the machine, so that the output file cannot be opened.
INSTANTIATE_TEST_SUITE_P(
    Runner, RunnerRefuses,
    ::testing::Values(BadUsage{{"--warp"}, "unknown option --warp"},
                    BadUsage{{"--dt", "fast"}, "--dt fast"},
                    BadUsage{{"--seed"}, "--seed needs a value"},
                    // Only the assets' build list knows how many scenes there are.
                    BadUsage{{"--scene", "3"}, "--scene 3: expected a build index from 0 to 2"},
                    BadUsage{{"--log", "/no/such/folder/log.txt"}, "--log /no/such/folder/log.txt"},
                    BadUsage{{"--trace", "/no/such/folder/t.jsonl"}, "--trace /no/such/folder/t.jsonl"}));

// Unlike the refusals, which end with status 2 and speak on stderr, help is read from standard
// output, found as stdout.txt in the run's folder.
TEST(Runner, HelpListsTheOptionsAndExitsZero) {
    TempFolder folder;
    RunResult result = RunWithArgs({"--help"}, folder);
    EXPECT_EQ(result.status, 0);
    std::string usage = testsupport::FileBytes(folder.Path() / "stdout.txt");
    for (const char* flag : {"--headless", "--frames", "--trace", "--screenshot-at", "--data-dir"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

TEST(Runner, RunsExactlyTheFramesAskedForWithTheFixedFrameTime) {
    for (std::uint64_t frames : {1u, 7u}) {
        TempFolder folder;
        SwerveRun run = FixtureRun();
        run.frames = frames;
        run.dt = 0.05f;
        RunResult result = RunSwerve(run, folder);
        ASSERT_EQ(result.status, 0) << ::testing::PrintToString(result.stderrLines);
        // Checked with ASSERT before the loop, which would otherwise index past the end of a short
        // trace.
        ASSERT_EQ(result.trace.size(), frames);
        for (std::size_t i = 0; i < frames; ++i) {
            // Frames are numbered from 1 while the trace is indexed from 0.
            EXPECT_EQ(result.trace[i]["frame"], i + 1);
            // A line's time already includes its own frame: frame 1 is at 0.05 and frame 7 at
            // 0.35. The tolerance absorbs the rounding of a float step compared with a double.
            EXPECT_NEAR(result.trace[i]["time"].get<double>(), 0.05 * static_cast<double>(i + 1), 1e-5);
        }
        EXPECT_TRUE(fs::is_directory(result.dataDir));
    }
}

// Only the objects asked for are traced; the frames themselves are all there.
TEST(Runner, TracesOnlyTheObjectsAskedFor) {
    TempFolder folder;
    SwerveRun run = FixtureRun();
    run.frames = 3;
    run.traceOnly = {"Mover/Badge"};
    RunResult result = RunSwerve(run, folder);
    ASSERT_EQ(result.status, 0) << ::testing::PrintToString(result.stderrLines);
    ASSERT_EQ(result.trace.size(), 3u);
    for (const Json& frame : result.trace) {
        ASSERT_EQ(frame["objects"].size(), 1u) << frame.dump();
        EXPECT_EQ(frame["objects"][0]["path"], "Mover/Badge");
    }
}

// A shared run is made once for the same settings, binary and assets, and again when any differs,
// the content of its script included.
TEST(Runner, ASharedRunIsMadeOnceForTheSameSettingsAndAgainForOthers) {
    TempFolder scripts;
    const fs::path script = scripts.Path() / "script.json";
    // Writes the script again at the same path on every call, so two calls can differ in the
    // script's content alone. The unnamed stream is closed at the end of its statement, which puts
    // the text on disk before the run reads it.
    auto settings = [&](std::uint64_t seed, const char* events) {
        std::ofstream(script) << events;
        SwerveRun run = FixtureRun();
        run.frames = 2;
        run.seed = seed;
        run.script = script.string();
        return run;
    };
    const char* idle = R"({"events": []})";
    const std::uint64_t seed = 3;
    RunResult first = SharedRun(settings(seed, idle));
    ASSERT_EQ(first.status, 0) << ::testing::PrintToString(first.stderrLines);
    ASSERT_EQ(first.trace.size(), 2u);
    // Taken before the second request: a run made again would write the trace anew and move this
    // time, even if its content came out equal.
    const auto madeAt = fs::last_write_time(first.File("trace.jsonl"));

    RunResult again = SharedRun(settings(seed, idle));
    EXPECT_EQ(again.folder, first.folder);
    EXPECT_EQ(fs::last_write_time(again.File("trace.jsonl")), madeAt) << "run a second time";
    EXPECT_EQ(again.trace, first.trace);

    // Seed 4 against seed 3, with everything else equal, must land in another folder.
    EXPECT_NE(SharedRun(settings(seed + 1, idle)).folder, first.folder);
    // Here the seed and the script's path are those of the first run and only the events differ,
    // so a key built from the path alone would fail this check.
    EXPECT_NE(SharedRun(settings(seed, R"({"events": [{"time": 0.01, "key": "press", "name": "Up"}]})")).folder, first.folder);
}

TEST(Runner, TracesEveryObjectWithItsRegisteredFields) {
    TempFolder folder;
    SwerveRun run = FixtureRun();
    run.frames = 30;
    run.dt = 0.02f;
    RunResult result = RunSwerve(run, folder);
    ASSERT_EQ(result.status, 0) << ::testing::PrintToString(result.stderrLines);
    ASSERT_EQ(result.trace.size(), 30u);

    Json last = result.trace.back();
    EXPECT_EQ(last["scene"], 0);
    // The comparison is of the whole list, so it fixes the order (a parent before its child) as
    // well as the set, and it shows that the inactive badge is traced too.
    std::vector<std::string> paths;
    for (const Json& o : last["objects"]) paths.push_back(o.value("path", ""));
    EXPECT_EQ(paths, (std::vector<std::string>{"Camera", "Mover", "Mover/Badge"}));

    Json camera = Object(last, "Camera");
    EXPECT_EQ(camera["name"], "Camera");
    EXPECT_EQ(camera["tag"], "MainCamera");
    // Json compares numbers by value, so these integers match whether the trace writes -10 or
    // -10.0.
    EXPECT_EQ(camera["position"], Json::parse("[0, 0, -10]"));
    EXPECT_EQ(camera["components"]["Camera"]["orthographicSize"], 5);

    Json badge = Object(last, "Mover/Badge");
    EXPECT_EQ(badge["active"], false);
    EXPECT_EQ(badge["components"]["SpriteRenderer"]["sprite"], "sprites/square.svg");
    EXPECT_EQ(badge["components"]["SpriteRenderer"]["sortingOrder"], 2);

    // The mover's body carries it 3 units a second: each line is that frame's state.
    Json mover = Object(last, "Mover");
    EXPECT_EQ(mover["tag"], "Player");
    EXPECT_EQ(mover["components"]["Rigidbody2D"]["velocity"], Json::parse("[3, 0]"));
    EXPECT_TRUE(mover["components"].contains("BoxCollider2D"));
    double x0 = Object(result.trace.front(), "Mover")["position"].at(0).get<double>();
    double x1 = mover["position"].at(0).get<double>();
    // Thirty lines span 29 steps, so the mover should have gone 3 * 0.02 * 29 = 1.74 units. The
    // tolerance of 0.061 is just over one step of 0.06, which allows the two ends to be one step
    // out.
    EXPECT_NEAR(x1 - x0, 3 * 0.02 * 29, 0.061);
    // The hidden child follows its parent, one unit above it.
    EXPECT_NEAR(badge["position"].at(0).get<double>(), x1, 1e-5);
    EXPECT_NEAR(badge["position"].at(1).get<double>(), 1.0, 1e-5);
}

// Covers a start scene other than 0 and an object with two components of one type. The keys of a
// Json object are unique, so the second collider needs a name of its own: the first stays
// "BoxCollider2D" and the next becomes "BoxCollider2D#2".
TEST(Runner, StartsFromTheSceneAskedForAndNumbersSecondCopies) {
    TempFolder folder;
    SwerveRun run = FixtureRun();
    run.scene = 1;
    run.frames = 2;
    RunResult result = RunSwerve(run, folder);
    ASSERT_EQ(result.status, 0) << ::testing::PrintToString(result.stderrLines);
    ASSERT_EQ(result.trace.size(), 2u);
    EXPECT_EQ(result.trace[0]["scene"], 1);
    Json wall = Object(result.trace[0], "Wall");
    EXPECT_EQ(wall["components"]["BoxCollider2D"]["size"], Json::parse("[2, 4]"));
    EXPECT_EQ(wall["components"]["BoxCollider2D#2"]["size"], Json::parse("[1, 1]"));
    // The mover belongs to scene 0; its absence shows that scene 1 was loaded in its place and not
    // on top of it.
    EXPECT_TRUE(Object(result.trace[0], "Mover").is_null());
}

TEST(Runner, EndsNormallyWhenTheWindowIsClosedAndKeepsTheLastFrame) {
    TempFolder folder;
    SwerveRun run = FixtureRun();
    // With no frame count, closing is what has to end the run, so a normal exit status says
    // something about the close.
    run.frames.reset();
    run.screenshots = {"closed.png"};
    RunResult result = RunUntilClosed(run, folder, 5);
    EXPECT_EQ(result.status, 0) << ::testing::PrintToString(result.stderrLines);
    // A lower bound, because the run may go on for some frames before the close takes effect.
    EXPECT_GE(result.trace.size(), 5u);
    // No --size is given here, so 540 by 960 is the default window size.
    EXPECT_EQ(PngSize(result.File("closed.png")), std::make_pair(540, 960));
}

// A fixture that must fail to load and where the message must point: file is relative to the
// assets folder, and jsonPath is the place inside it. An empty scene leaves the choice of start
// scene to the runner.
struct LoadFailure {
    std::string fixture;
    std::optional<int> scene;
    std::string file;
    std::string jsonPath;
};

class RunnerStopsOnLoadError : public ::testing::TestWithParam<LoadFailure> {};

// Status 1 separates content that does not load from a bad command line, which ends with 2. The
// message must reach both the terminal and the log.
TEST_P(RunnerStopsOnLoadError, WithStatusOneAndTheMessage) {
    TempFolder folder;
    SwerveRun run;
    run.assets = Fixture(GetParam().fixture);
    run.scene = GetParam().scene;
    RunResult result = RunSwerve(run, folder);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.trace.empty()) << "no frame of a half-built scene runs";
    // For the first case this gives "scenes/broken.json: /objects/1/components/0/size: ", to be
    // found anywhere in the line.
    std::string expected = GetParam().file + ": " + GetParam().jsonPath + ": ";
    ASSERT_EQ(result.stderrLines.size(), 1u) << ::testing::PrintToString(result.stderrLines);
    EXPECT_NE(result.stderrLines[0].find(expected), std::string::npos) << result.stderrLines[0];
    EXPECT_TRUE(result.LogContains(expected)) << ::testing::PrintToString(result.logLines);
}

// Scene 2 is within the fixture's range of 0 to 2, so the first case passes the option check and
// fails on the scene file itself. The last case gives a subfolder as the assets folder and expects
// the error against config.json as a whole, hence the path "/".
INSTANTIATE_TEST_SUITE_P(Runner, RunnerStopsOnLoadError,
                         ::testing::Values(LoadFailure{"runner", 2, "scenes/broken.json", "/objects/1/components/0/size"},
                                         LoadFailure{"bad_config", std::nullopt, "config.json", "/scenes/1"},
                                         LoadFailure{"runner/scenes", std::nullopt, "config.json", "/"}));

// The game's own assets, but for a config.json whose top-level key `from` is spelt `to`.
fs::path GameAssetsWithKey(const TempFolder& folder, const std::string& from, const std::string& to) {
    const fs::path assets = folder.Path() / "assets";
    fs::create_directories(assets);
    // Links the assets instead of copying them. config.json must be left out: writing the changed
    // version through a link would overwrite the game's own file.
    for (const auto& entry : fs::directory_iterator(GameAssets()))
        if (entry.path().filename() != "config.json") fs::create_symlink(entry.path(), assets / entry.path().filename());
    std::ifstream in(GameAssets() / "config.json");
    Json config = Json::parse(in);
    // The section is copied under its new name before the old key is erased, so its content stays
    // intact and the spelling is the one thing wrong. The key `from` must exist, because
    // operator[] would otherwise add it as null.
    config[to] = config[from];
    config.erase(from);
    std::ofstream(assets / "config.json") << config.dump(2);
    return assets;
}

struct MisspeltKey {
    std::string key;
    std::string misspelt;
};

// GoogleTest finds this by argument-dependent lookup and shows the misspelt key for a parameter;
// without it the struct would be printed as raw bytes.
void PrintTo(const MisspeltKey& k, std::ostream* os) { *os << k.misspelt; }

class RunnerRefusesAMisspeltSection : public ::testing::TestWithParam<MisspeltKey> {};

TEST_P(RunnerRefusesAMisspeltSection, WithStatusOneAndOneLineNamingTheFileAndTheKey) {
    TempFolder folder;
    const std::string& misspelt = GetParam().misspelt;
    RunResult result = RunWithArgs({"--headless", "--frames", "1", "--data-dir", (folder.Path() / "data").string(),
                                    "--assets", GameAssetsWithKey(folder, GetParam().key, misspelt).string()},
                                   folder);
    EXPECT_EQ(result.status, 1);
    ASSERT_EQ(result.stderrLines.size(), 1u) << ::testing::PrintToString(result.stderrLines);
    // Compares the whole line, not a fragment. The list of expected keys is part of it, so a new
    // top-level section in the configuration needs adding here, in alphabetical order.
    EXPECT_EQ(result.stderrLines[0], "error: config.json: /" + misspelt + ": unknown key \"" + misspelt +
                                         "\" of the configuration; expected one of adNetwork, ads, collisionLayers, "
                                         "offline, scenes, services");
}

INSTANTIATE_TEST_SUITE_P(Runner, RunnerRefusesAMisspeltSection,
                         ::testing::Values(MisspeltKey{"adNetwork", "adnetwrok"},
                                           MisspeltKey{"collisionLayers", "colisionLayers"}));

TEST(Runner, SavesScreenshotsOfTheWindowSizeAtTheFramesAskedFor) {
    TempFolder folder;
    SwerveRun run = FixtureRun();
    run.frames = 12;
    run.extraArgs = {"--size", "180x320"};
    run.screenshots = {"end.png"};
    // The numbers are the trace's frame numbers, counted from 1, so 12 is the last frame of this
    // run and must give the same picture as the one saved at the end.
    run.screenshotsAt = {{2, "early.png"}, {12, "twelve.png"}};
    RunResult result = RunSwerve(run, folder);
    ASSERT_EQ(result.status, 0) << ::testing::PrintToString(result.stderrLines);
    for (const char* name : {"end.png", "early.png", "twelve.png"})
        EXPECT_EQ(PngSize(result.File(name)), std::make_pair(180, 320)) << name;
    // The mover crosses the picture: frame 2 looks different, frame 12 is the last frame.
    EXPECT_NE(testsupport::FileBytes(result.File("early.png")), testsupport::FileBytes(result.File("end.png")));
    // Compares the encoded files byte for byte, so this also relies on equal pixels being written
    // as equal PNG files.
    EXPECT_EQ(testsupport::FileBytes(result.File("twelve.png")), testsupport::FileBytes(result.File("end.png")));
}

// The game's own lines go to the log, the data folder's when no --log is given; the terminal hears only
// where the asked-for outputs went, and with --verbose the game's lines too.
TEST(Runner, TheTerminalHearsWhereTheOutputsWentAndTheLogKeepsTheRest) {
    struct Case {
        bool verbose;
        bool gameLinesOnTerminal;
    };
    // Each case gets its own data folder, so neither the stored state nor the log of one run can
    // reach the other.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        TempFolder folder;
        const fs::path data = folder.Path() / "data";
        const std::string shot = (folder.Path() / "shot.png").string();
        const std::string trace = (folder.Path() / "trace.jsonl").string();
        // No --log is passed, which is what sends the log to swerve.log in the data folder, read
        // at the end.
        std::vector<std::string> args = {"--headless", "--frames", "3", "--data-dir", data.string(), "--assets",
                                         GameAssets().string(), "--lang", "en-US", "--screenshot", shot,
                                         "--trace", trace};
        if (c.verbose) args.push_back("--verbose");
        RunResult result = RunWithArgs(args, folder);
        ASSERT_EQ(result.status, 0) << ::testing::PrintToString(result.stderrLines);
        const std::vector<std::string>& err = result.stderrLines;
        EXPECT_EQ(std::count(err.begin(), err.end(), "screenshot saved to " + shot), 1) << ::testing::PrintToString(err);
        EXPECT_EQ(std::count(err.begin(), err.end(), "trace written to " + trace), 1) << ::testing::PrintToString(err);
        // std::count compares whole lines, so the game's line must stand on the terminal without
        // any prefix: once with --verbose, not at all without it.
        EXPECT_EQ(std::count(err.begin(), err.end(), "First Time Opening"), c.gameLinesOnTerminal ? 1 : 0)
            << ::testing::PrintToString(err);
        // In the quiet run the screenshot and trace lines must be all there is. With --verbose the
        // total is left open, as it depends on how much the game says.
        if (!c.verbose) {
            EXPECT_EQ(err.size(), 2u) << ::testing::PrintToString(err);
        }
        const std::string log = testsupport::FileBytes(data / "swerve.log");
        EXPECT_NE(log.find("First Time Opening\n"), std::string::npos) << log;
    }
}

// A headless run with no frame count has no window to close and no set end, so it must say so, and
// just once. Only the start of the line is matched, leaving the rest of the wording free to
// change.
TEST(Runner, AHeadlessRunWithoutAFrameCountSaysItRunsUntilTheGameQuits) {
    TempFolder folder;
    SwerveRun run = FixtureRun();
    run.frames = std::nullopt;
    RunResult result = RunUntilClosed(run, folder, 5);
    const std::vector<std::string>& err = result.stderrLines;
    EXPECT_EQ(std::count_if(err.begin(), err.end(),
                            [](const std::string& line) { return line.starts_with("running headless until the game quits"); }),
              1)
        << ::testing::PrintToString(err);
}

}  // namespace
}  // namespace runner_test
}  // namespace e2e
