// Runs of the stage through the real binary, headless, read back from their traces.
#include "drag_bot.hpp"
#include "gameplay/score.hpp"
#include "swerve_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace e2e {
namespace stage_run_test {
namespace {

using Json = nlohmann::json;

// A power of two: frame times add up without rounding, so spawn gaps can be predicted to the frame.
constexpr float kDt = 1.0f / 32.0f;
constexpr std::uint64_t kSeed = 5;

int FramesOf(float seconds) { return static_cast<int>(std::lround(seconds / kDt)); }

// The settings of every run here. The pictures are not looked at: a small window drawn by the software
// renderer keeps the runs quick and free of the accelerated driver's own allocations at exit.
SwerveRun StageSettings(std::optional<int> scene, int frames) {
    SwerveRun run;
    run.scene = scene;
    run.seed = kSeed;
    run.dt = kDt;
    run.frames = frames;
    run.softwareRenderer = true;
    run.extraArgs = {"--size", "135x240"};
    // What the checks here read, without what lies below; the obstacles are roots named after their
    // templates.
    run.traceAlone = {"Player", "Player/Diz", "ScoreZone", "Spawner", "Spike", "Storm", "Thorns", "Canvas/HUD/Time",
                      "Canvas/RestartDisplay", "Canvas/GameOverShade", "Canvas/Countdown"};
    return run;
}

constexpr auto Object = TracedObject;
constexpr auto Field = TracedField;

int Health(const Json& frame) { return Field(frame, "Player", "Player", "health").get<int>(); }

// The index in the trace of the first frame at or after `from` that satisfies `test`, or -1.
template <class Test>
int FirstFrame(const std::vector<Json>& trace, std::size_t from, Test test) {
    for (std::size_t i = from; i < trace.size(); ++i)
        if (test(trace[i])) return static_cast<int>(i);
    return -1;
}

class StageRun : public ::testing::Test {
protected:
    // One run with no input, shared by the checks that read it (and made once for all their processes).
    static inline RunResult idle;

    // The run starts in the menu, as the application does, so that the character wears the skin the
    // menu chose; only the stage's frames are kept.
    static void SetUpTestSuite() {
        TempFolder scriptFolder;
        const auto script = scriptFolder.Path() / "play.json";
        std::ofstream(script) << R"({"events": [{"time": 0.25, "press": "#Canvas/Game/Play"},
                                       {"time": 0.5, "press": "#Canvas/Warning/Box/PlayWithout"}]})";
        SwerveRun run = StageSettings(0, FramesOf(32) + kMenuFrames);
        run.script = script.string();
        idle = SharedRun(run);
        std::erase_if(idle.trace, [](const Json& f) { return f.value("scene", -1) != 1; });
    }
    static constexpr int kMenuFrames = 64;
    static void TearDownTestSuite() { idle = {}; }
    void SetUp() override {
        ASSERT_EQ(idle.status, 0);
        ASSERT_GE(idle.trace.size(), static_cast<std::size_t>(FramesOf(32)));
    }
};

// Hits, each at least the immunity second after the one before; the third is fatal, and the restart
// display comes 3 seconds later.
TEST_F(StageRun, WithNoInputTheCharacterIsHitAndTheRestartDisplayComesThreeSecondsAfterTheThirdHit) {
    const auto& trace = idle.trace;
    std::vector<int> hits;
    for (std::size_t i = 1; i < trace.size(); ++i)
        if (Health(trace[i]) < Health(trace[i - 1])) hits.push_back(static_cast<int>(i));
    ASSERT_EQ(hits.size(), 3u) << "the idle character should be hit three times within the run";
    EXPECT_GE(hits[1] - hits[0], FramesOf(1));
    EXPECT_GE(hits[2] - hits[1], FramesOf(1));
    const Json& fatal = trace[static_cast<std::size_t>(hits[2])];
    EXPECT_EQ(Health(fatal), 0);
    EXPECT_TRUE(Field(fatal, "Player", "Player", "isDead").get<bool>());
    EXPECT_EQ(Field(fatal, "Player/Diz", "SpriteRenderer", "sprite"), "sprites/diz_dead.svg");

    int shown = FirstFrame(trace, 0, [](const Json& f) { return Object(f, "Canvas/RestartDisplay").value("active", false); });
    ASSERT_GE(shown, 0) << "no restart display";
    EXPECT_NEAR(shown - hits[2], FramesOf(3), 1);
    EXPECT_TRUE(Object(trace.back(), "Canvas/GameOverShade").value("active", false));
    EXPECT_FALSE(Object(trace.back(), "Spawner").value("active", true));
}

// Each hit vibrates; with no controller to rumble the log says so once, not at every hit.
TEST_F(StageRun, ThreeHitsWithoutAControllerLeaveOneVibrationNotice) {
    EXPECT_EQ(Health(idle.trace.back()), 0);
    EXPECT_EQ(std::count(idle.logLines.begin(), idle.logLines.end(), "Device: vibrate (no controller to rumble)"), 1);
}

// Spawns come when the spawner's timer is reset; the first one `startTimeBtwSpawns` after the
// countdown, each later one after the interval current at the one before, counting whole frames and
// the frame that spawns. The interval shrinks by `timeDecrease` while it is above `minTime`.
TEST_F(StageRun, SpawnGapsFollowTheShrinkingIntervalToTheFrame) {
    const auto& trace = idle.trace;
    auto spawner = [](const Json& f, const char* field) { return Field(f, "Spawner", "Spawner", field).get<float>(); };
    int released = FirstFrame(trace, 0, [](const Json& f) { return Field(f, "Player", "Player", "isDone") == true; });
    int death = FirstFrame(trace, 0, [](const Json& f) { return Health(f) <= 0; });
    ASSERT_GT(released, 0);
    ASSERT_GT(death, released);

    std::vector<int> spawns;
    for (int i = released + 1; i < death; ++i)
        if (spawner(trace[i], "timeBtwSpawns") > spawner(trace[i - 1], "timeBtwSpawns")) spawns.push_back(i);
    ASSERT_GE(spawns.size(), 5u);

    float interval = spawner(trace[0], "startTimeBtwSpawns");
    const float decrease = spawner(trace[0], "timeDecrease"), floor = spawner(trace[0], "minTime");
    float timer = interval;
    int previous = released;
    for (std::size_t k = 0; k < spawns.size(); ++k) {
        // The timer as the spawner runs it: counted down a frame at a time, in single precision; the
        // frame that spawns does not count down.
        int frames = 1;
        for (float left = timer; left > 0; left -= kDt) ++frames;
        EXPECT_EQ(spawns[k] - previous, frames) << "gap " << k << " of an interval of " << timer << " s";
        previous = spawns[k];
        timer = interval;
        if (interval > floor) interval -= decrease;
        EXPECT_FLOAT_EQ(spawner(trace[static_cast<std::size_t>(spawns[k])], "startTimeBtwSpawns"), interval);
    }
}

TEST_F(StageRun, TheTimeDisplayStopsAtDeath) {
    const auto& trace = idle.trace;
    auto shown = [](const Json& f) { return Field(f, "Canvas/HUD/Time", "Text", "text").get<std::string>(); };
    int released = FirstFrame(trace, 0, [](const Json& f) { return Field(f, "Player", "Player", "isDone") == true; });
    int death = FirstFrame(trace, 0, [](const Json& f) { return Health(f) <= 0; });
    ASSERT_GT(death, released + FramesOf(5));
    std::set<std::string> whilePlaying;
    for (int i = released; i < death; ++i) whilePlaying.insert(shown(trace[static_cast<std::size_t>(i)]));
    EXPECT_GE(whilePlaying.size(), 5u);
    const Json& atDeath = trace[static_cast<std::size_t>(death)];
    const float total = Field(atDeath, "ScoreZone", "Score", "totalTime").get<float>();
    EXPECT_NEAR(total, (death - released) * kDt, 2 * kDt);
    EXPECT_EQ(shown(atDeath), game::Score::FormatTime(total));
    for (std::size_t i = static_cast<std::size_t>(death); i < trace.size(); ++i) {
        ASSERT_EQ(shown(trace[i]), shown(atDeath)) << "frame " << trace[i]["frame"];
        ASSERT_EQ(Field(trace[i], "ScoreZone", "Score", "totalTime").get<float>(), total);
    }
}

int CountObstacles(const Json& frame, bool onlyNew) {
    int n = 0;
    for (const Json& o : frame["objects"])
        if (o["components"].contains("Obstacle") && (!onlyNew || o["position"][0].get<float>() == 7.0f)) ++n;
    return n;
}

// The bot dodges in a test world; the binary is given its touches. Every obstacle that then reaches the
// score zone adds the multiplier of the moment, and the streak climbs to the first tier.
TEST(StageRunDodging, DodgingByDragScoresByTheMultiplier) {
    testsupport::GameWorld game({.seed = kSeed, .dt = kDt});
    game.LoadScene(1);
    DragBot bot(game, DragBot::Mode::Dodge);
    int frames = 0;
    std::optional<int> doubled;
    while (frames < FramesOf(90) && (!doubled || frames < *doubled + FramesOf(3))) {
        bot.BeforeFrame();
        game.Step();
        ++frames;
        if (!doubled && game::Score::instance->multiplier >= 2) doubled = frames;
    }
    ASSERT_TRUE(doubled) << "the bot did not reach the first tier";
    ASSERT_EQ(game::Player::Find(game.world())->health, 3) << "the bot was hit in the test world";
    const int expectedScore = game::Score::instance->score;

    TempFolder folder;
    std::ofstream(folder.Path() / "dodge.json") << bot.Script().dump();
    SwerveRun run = StageSettings(1, frames);
    run.script = (folder.Path() / "dodge.json").string();
    RunResult result = RunSwerve(run, folder);
    ASSERT_EQ(result.status, 0);
    const auto& trace = result.trace;
    ASSERT_EQ(trace.size(), static_cast<std::size_t>(frames));

    auto score = [](const Json& f) { return Field(f, "ScoreZone", "Score", "score").get<int>(); };
    auto multiplier = [](const Json& f) { return Field(f, "ScoreZone", "Score", "multiplier").get<int>(); };
    int scoredAtTwo = 0;
    for (std::size_t i = 1; i < trace.size(); ++i) {
        ASSERT_EQ(Health(trace[i]), 3) << "hit at frame " << trace[i]["frame"];
        const int gained = score(trace[i]) - score(trace[i - 1]);
        const int entered = CountObstacles(trace[i - 1], false) + CountObstacles(trace[i], true) - CountObstacles(trace[i], false);
        const int before = multiplier(trace[i - 1]), after = multiplier(trace[i]);
        if (before == after) {
            EXPECT_EQ(gained, entered * before) << "frame " << trace[i]["frame"];
        } else {
            // The first entry of the frame raised the multiplier for the others.
            EXPECT_GE(gained, before) << "frame " << trace[i]["frame"];
            EXPECT_LE(gained, before + (entered - 1) * after) << "frame " << trace[i]["frame"];
        }
        if (before == 2 && gained > 0) ++scoredAtTwo;
    }
    EXPECT_GT(scoredAtTwo, 0);
    EXPECT_EQ(multiplier(trace.back()), 2);
    EXPECT_EQ(score(trace.back()), expectedScore) << "the binary's run went otherwise than the test world's";
}

// After a lost run, play again reloads the stage with everything back at its start, and after the next
// lost run the menu button goes back to the menu.
TEST(StageRunRestart, PlayAgainStartsAFreshRunAndTheMenuButtonReturnsToTheMenu) {
    testsupport::GameWorld game({.seed = kSeed, .dt = kDt});
    game.LoadScene(0);
    game.StepSeconds(1);
    DragBot bot(game, DragBot::Mode::Seek);
    bot.Press("Canvas/Game/Play");
    bot.Press("Canvas/Warning/Box/PlayWithout");
    auto loseRun = [&] {
        for (int i = 0; i < FramesOf(40) && !game.world().Find("Canvas/RestartDisplay"); ++i) {
            bot.BeforeFrame();
            game.Step();
        }
        return game.world().Find("Canvas/RestartDisplay") != nullptr;
    };
    // The interstitial of the game over lies over the restart display until its close button is pressed.
    auto closeAd = [&] {
        if (!game.world().Find("AdNetworkScreen")) return;
        game.StepSeconds(1.1f);
        bot.Press("AdNetworkScreen/Screen/Close");
    };
    ASSERT_TRUE(loseRun()) << "the first run did not end";
    bot.BeforeFrame();
    game.Step();
    closeAd();
    bot.Press("Canvas/RestartDisplay/Replay");
    for (int i = 0; i < FramesOf(2) && game::Player::Find(game.world())->isDead; ++i) game.Step();
    ASSERT_TRUE(loseRun()) << "the second run did not end";
    bot.BeforeFrame();
    game.Step();
    closeAd();
    bot.Press("Canvas/RestartDisplay/Menu");
    ASSERT_TRUE(game.StepUntilScene(0, FramesOf(2)));
    const int frames = static_cast<int>(game.world().time.frameCount) + FramesOf(1);

    TempFolder folder;
    std::ofstream(folder.Path() / "restart.json") << bot.Script().dump();
    SwerveRun run = StageSettings(std::nullopt, frames);
    run.script = (folder.Path() / "restart.json").string();
    RunResult result = RunSwerve(run, folder);
    ASSERT_EQ(result.status, 0);
    const auto& trace = result.trace;

    auto inStage = [](const Json& f) { return f["scene"] == 1; };
    int stage = FirstFrame(trace, 0, inStage);
    ASSERT_GE(stage, 0) << "the stage never loaded";
    int lost = FirstFrame(trace, static_cast<std::size_t>(stage), [](const Json& f) { return Health(f) <= 0; });
    ASSERT_GT(lost, stage) << "the first run was not lost";
    const float firstTime = Field(trace[static_cast<std::size_t>(lost)], "ScoreZone", "Score", "totalTime").get<float>();
    // The reload: a character at full health again, not released yet, the clock at zero.
    int fresh = FirstFrame(trace, static_cast<std::size_t>(lost), [](const Json& f) { return f["scene"] == 1 && Health(f) == 3; });
    ASSERT_GT(fresh, lost) << "play again did not start a new run";
    const Json& again = trace[static_cast<std::size_t>(fresh)];
    EXPECT_FALSE(Field(again, "Player", "Player", "isDone").get<bool>());
    EXPECT_FALSE(Field(again, "Player", "Player", "isDead").get<bool>());
    EXPECT_EQ(Field(again, "ScoreZone", "Score", "score"), 0);
    EXPECT_EQ(Field(again, "ScoreZone", "Score", "multiplier"), 1);
    EXPECT_FLOAT_EQ(Field(again, "ScoreZone", "Score", "totalTime").get<float>(), 0);
    EXPECT_GT(firstTime, 0);
    EXPECT_FALSE(Object(again, "Canvas/RestartDisplay").value("active", true));
    EXPECT_TRUE(Object(again, "Canvas/Countdown").value("active", false));
    EXPECT_EQ(Field(again, "Spawner", "Spawner", "startTimeBtwSpawns"),
              Field(trace[static_cast<std::size_t>(stage)], "Spawner", "Spawner", "startTimeBtwSpawns"));

    int lostAgain = FirstFrame(trace, static_cast<std::size_t>(fresh), [](const Json& f) { return f["scene"] == 1 && Health(f) <= 0; });
    ASSERT_GT(lostAgain, fresh) << "the second run was not lost";
    int menu = FirstFrame(trace, static_cast<std::size_t>(lostAgain), [](const Json& f) { return f["scene"] == 0; });
    ASSERT_GT(menu, lostAgain) << "the menu button did not return to the menu";
    for (std::size_t i = static_cast<std::size_t>(menu); i < trace.size(); ++i) EXPECT_EQ(trace[i]["scene"], 0);
}

}  // namespace
}  // namespace stage_run_test
}  // namespace e2e

