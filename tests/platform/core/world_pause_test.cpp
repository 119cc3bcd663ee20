#include "platform/core/component.hpp"
#include "platform/core/frame_hook.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace platform {
namespace world_pause_test {
namespace {

// Exactly one physics step a frame.
constexpr float kDt = 0.02f;

// Journals the frame's phases, and does what a test asks during the Input phase (as the host or a
// script would when an event comes in).
class PhaseJournal : public FrameHook {
public:
    explicit PhaseJournal(std::vector<std::string>& journal) : journal(journal) {}
    void Input(World& world) override {
        journal.push_back("input");
        if (auto act = std::exchange(atInput, nullptr)) act(world);
    }
    void FixedStep(World&, float) override { journal.push_back("physics"); }
    void Animate(World&, float) override { journal.push_back("animate"); }
    void Render(World&) override { journal.push_back("render"); }
    void EndOfFrame(World&) override { journal.push_back("end"); }

    std::function<void(World&)> atInput;

private:
    std::vector<std::string>& journal;
};

// A component with a frame step, a routine that wakes every frame, a delayed call and an ear for the
// application's comings and goings.
class Ticker : public Component {
public:
    explicit Ticker(std::vector<std::string>& journal) : journal(journal) {}
    void Start() override { StartRoutine(EveryFrame()); }
    void Update(float) override { journal.push_back("update"); }
    void OnApplicationPause(bool paused) override { journal.push_back(paused ? "away" : "back"); }
    Routine EveryFrame() {
        for (;;) {
            co_await WaitSeconds(kDt);
            journal.push_back("routine");
        }
    }

private:
    std::vector<std::string>& journal;
};

struct WorldPauseTest : ::testing::Test {
    WorldPauseTest() {
        world.random.Seed(1);
        world.AddHook(phases, FramePhase::HostEvents);
        world.CreateObject("Ticker").AddComponent<Ticker>(journal);
        world.Frame(kDt);  // start steps, and the routine's first wait
        world.Frame(kDt);
    }
    ~WorldPauseTest() override { world.RemoveHook(phases); }

    std::vector<std::string> journal;
    PhaseJournal phases{journal};
    World world;
};

const std::vector<std::string> kStepped = {"input", "physics", "update", "routine", "animate", "render", "end"};
const std::vector<std::string> kHeld = {"input", "render", "end"};
const std::vector<std::string> kAway = {"input", "end"};

std::vector<std::string> With(std::vector<std::string> frame, std::size_t at, std::string what) {
    frame.insert(frame.begin() + static_cast<std::ptrdiff_t>(at), std::move(what));
    return frame;
}

// Frame by frame: what comes in with the frame's input, the steps the frame runs and whether the
// world's time moved. A pause begins with the next frame; a resume lets its own frame step.
TEST_F(WorldPauseTest, APausedWorldRunsNoStepAndItsTimeStandsStill) {
    struct Frame {
        const char* name;
        std::function<void(World&)> atInput;
        std::vector<std::string> steps;
        bool timeMoves;
    };
    const std::vector<Frame> frames = {
        {"running", nullptr, kStepped, true},
        {"sent to the background", [](World& w) { w.SetInBackground(true); },
         {"input", "away", "physics", "update", "routine", "animate", "end"}, true},
        {"in the background", nullptr, kAway, false},
        {"told twice", [](World& w) { w.SetInBackground(true); }, kAway, false},
        {"back at once", [](World& w) { w.SetInBackground(false); }, With(kStepped, 1, "back"), true},
        {"held by a panel", [](World& w) { w.HoldPause(); }, kStepped, true},
        {"held", nullptr, kHeld, false},
        {"sent away while held", [](World& w) { w.SetInBackground(true); }, With(kAway, 1, "away"), false},
        {"back, still held", [](World& w) { w.SetInBackground(false); }, With(kHeld, 1, "back"), false},
        {"released", [](World& w) { w.ReleasePause(); }, kStepped, true},
        {"running again", nullptr, kStepped, true},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        journal.clear();
        phases.atInput = f.atInput;
        const Time before = world.time;
        world.Frame(kDt);
        EXPECT_EQ(journal, f.steps);
        EXPECT_EQ(world.time.frameCount, before.frameCount + 1);
        EXPECT_DOUBLE_EQ(world.time.runTime, before.runTime + kDt) << "the run's own clock counts every frame";
        EXPECT_DOUBLE_EQ(world.time.time, before.time + (f.timeMoves ? kDt : 0.0));
        EXPECT_DOUBLE_EQ(world.time.unscaledTime, before.unscaledTime + (f.timeMoves ? kDt : 0.0));
        EXPECT_FLOAT_EQ(world.time.deltaTime, f.timeMoves ? kDt : 0.0f);
    }
}

TEST_F(WorldPauseTest, HoldsAreCountedAndAReleaseWithoutOneChangesNothing) {
    world.ReleasePause();
    world.HoldPause();
    world.HoldPause();
    world.ReleasePause();
    world.Frame(kDt);
    journal.clear();
    world.Frame(kDt);
    EXPECT_EQ(journal, kHeld) << "one hold is left";
    world.ReleasePause();
    journal.clear();
    world.Frame(kDt);
    EXPECT_EQ(journal, kStepped);
    EXPECT_FALSE(world.Pause().Paused());
}

// Only components that could act hear of the background: not a disabled one, not one on a hidden
// object, not one removed in this frame.
TEST_F(WorldPauseTest, OnlyUsableComponentsHearOfTheBackground) {
    std::vector<std::string> others;
    world.CreateObject("Disabled").AddComponent<Ticker>(others).enabled = false;
    GameObject& hidden = world.CreateObject("Hidden");
    hidden.AddComponent<Ticker>(others);
    hidden.SetActive(false);
    GameObject& removed = world.CreateObject("Removed");
    removed.AddComponent<Ticker>(others);
    world.Destroy(removed);
    journal.clear();
    world.SetInBackground(true);
    world.SetInBackground(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"away", "back"}));
    EXPECT_TRUE(std::find(others.begin(), others.end(), "away") == others.end());
}

}  // namespace
}  // namespace world_pause_test
}  // namespace platform
