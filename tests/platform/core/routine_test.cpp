/*
 * Runs coroutines owned by a component and checks when their steps happen and when they stop.
 * StartRoutine runs a routine up to its first co_await; after that World::Frame resumes it once
 * its wait is over. Sequencer supplies the routines and notes each step in a list, which the tests
 * compare after a chosen number of frames.
 */
#include "platform/core/component.hpp"
#include "platform/core/world.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace platform {
namespace routine_test {
namespace {

class Sequencer : public Component {
public:
    std::vector<std::string> steps;
    int* ticks = nullptr;  // outlives the component

    Routine Timed(float seconds) {
        steps.push_back("first");
        co_await WaitSeconds(seconds);
        steps.push_back("after wait at " + std::to_string(world().time.frameCount));
        co_await NextFrame();
        steps.push_back("next frame at " + std::to_string(world().time.frameCount));
    }
    Routine Throws() {
        throw std::runtime_error("boom");
        // Not reached, but the keyword makes this function a coroutine, so that the exception
        // comes from a coroutine's body and not from a plain call.
        co_return;
    }
    Routine StopsItself() {
        steps.push_back("before");
        co_await NextFrame();
        // The routine is itself among those stopped, yet it runs on to its next co_await, from
        // which it is not resumed.
        StopAllRoutines();
        co_await NextFrame();
        steps.push_back("never");
    }
    Routine Forever() {
        for (;;) {
            // Waits before the first tick, so starting it notes nothing and each later frame adds
            // one.
            co_await NextFrame();
            steps.push_back("tick");
            if (ticks) ++*ticks;
        }
    }
};

struct RoutineTest : ::testing::Test {
    // The order matters: the object is made by the world and the component by the object, and both
    // are kept as references.
    World world;
    GameObject& object = world.CreateObject("o");
    Sequencer& seq = object.AddComponent<Sequencer>();
};

TEST_F(RoutineTest, FirstStepRunsAtOnceAndWaitsUseScaledTime) {
    world.time.timeScale = 0.5f;
    seq.StartRoutine(seq.Timed(0.1f));
    EXPECT_EQ(seq.steps, std::vector<std::string>{"first"});
    for (int i = 0; i < 19; ++i) world.Frame(0.01f);  // 0.095 s of game time
    EXPECT_EQ(seq.steps.size(), 1u);
    world.Frame(0.01f);  // 0.1 s
    ASSERT_EQ(seq.steps.size(), 2u);
    EXPECT_EQ(seq.steps[1], "after wait at 20");
    world.Frame(0.01f);
    ASSERT_EQ(seq.steps.size(), 3u);
    EXPECT_EQ(seq.steps[2], "next frame at 21");
    EXPECT_EQ(seq.RunningRoutines(), 0);
}

TEST_F(RoutineTest, AZeroWaitStillYieldsToTheNextFrame) {
    seq.StartRoutine(seq.Timed(0));
    // The frame lasts no time at all, yet it is enough to end a wait of zero, and the step is
    // noted in frame 1.
    world.Frame(0);
    EXPECT_EQ(seq.steps.back(), "after wait at 1");
}

TEST_F(RoutineTest, AnExceptionInTheFirstStepReachesTheCaller) {
    EXPECT_THROW(seq.StartRoutine(seq.Throws()), std::runtime_error);
    EXPECT_EQ(seq.RunningRoutines(), 0);
}

TEST_F(RoutineTest, RoutinesDieWithTheirOwnerAndWithHiding) {
    seq.StartRoutine(seq.Forever());
    world.Frame(0.02f);
    EXPECT_EQ(seq.steps.size(), 1u);
    object.SetActive(false);
    world.Frame(0.02f);
    EXPECT_EQ(seq.steps.size(), 1u) << "hiding stops routines";
    object.SetActive(true);
    int ticks = 0;
    seq.ticks = &ticks;
    // Showing the object again does not bring the old routine back, so a new one is started for
    // the part about Destroy.
    seq.StartRoutine(seq.Forever());
    Ref<Sequencer> alive(&seq);
    world.Destroy(object);
    world.Frame(0.02f);
    EXPECT_FALSE(alive);
    // Counted through the outside integer, because seq refers to a destroyed component by now.
    EXPECT_EQ(ticks, 0) << "no step after Destroy";
    world.Frame(0.02f);  // the owner is gone; nothing may touch the freed frame
}

TEST_F(RoutineTest, ARoutineCanStopItsOwnersRoutinesFromInside) {
    seq.StartRoutine(seq.StopsItself());
    // Started second, so the first routine stops it in the first frame before it has ticked; that
    // is why "before" stays the only entry.
    seq.StartRoutine(seq.Forever());
    for (int i = 0; i < 4; ++i) world.Frame(0.02f);
    EXPECT_EQ(seq.steps, std::vector<std::string>{"before"}) << "both routines stopped, neither steps again";
    EXPECT_EQ(seq.RunningRoutines(), 0);
}

}  // namespace
}  // namespace routine_test
}  // namespace platform
