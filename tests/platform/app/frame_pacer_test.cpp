#include "platform/app/frame_pacer.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace frame_pacer_test {
namespace {

constexpr double kPeriod = 1.0 / 60.0;

// Frames ended at the given clock times, each followed by the wait asked for: the clock the next
// frame starts at.
std::vector<double> Starts(FramePacer& pacer, const std::vector<double>& frameCosts, double clock = 10.0) {
    std::vector<double> starts;
    for (double cost : frameCosts) {
        clock += cost;
        clock += pacer.WaitAfterFrame(clock);
        starts.push_back(clock);
    }
    return starts;
}

TEST(FramePacer, FastFramesWaitForTheBeatSoNoMoreFramesComeThanTheDisplayShows) {
    // Presenting returns at once (vsync not honoured) and a frame costs a millisecond: every frame
    // still starts exactly one period after the one before.
    FramePacer pacer(kPeriod);
    std::vector<double> starts = Starts(pacer, std::vector<double>(600, 0.001));
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], kPeriod, 1e-9) << i;
    // Ten seconds of frames at 60 a second: 600, not one more.
    EXPECT_NEAR(starts.back() - starts.front(), 599 * kPeriod, 1e-6);
}

TEST(FramePacer, FramesThatWaitedForTheDisplayAlreadyWaitNoLonger) {
    // Presenting waited for the display: each frame ends a period after the one before. The pacer
    // adds at most the rounding of the clock, never a second period.
    FramePacer pacer(kPeriod);
    double clock = 5.0;
    pacer.WaitAfterFrame(clock);
    for (int i = 0; i < 300; ++i) {
        clock += kPeriod;
        double wait = pacer.WaitAfterFrame(clock);
        EXPECT_LT(wait, 1e-9) << i;
        clock += wait;
    }
}

TEST(FramePacer, ALateFrameIsFollowedAtOnceAndALongStallDoesNotBringABurst) {
    struct Case {
        const char* name;
        double lateBy;   // how much longer than a period the slow frame took
        int quickAfter;  // frames that then start without waiting
    };
    for (const Case& c : {Case{"half a period late", 0.5 * kPeriod, 1}, Case{"two seconds stalled", 2.0, 1}}) {
        SCOPED_TRACE(c.name);
        FramePacer pacer(kPeriod);
        double clock = 1.0;
        clock += pacer.WaitAfterFrame(clock);
        clock += kPeriod + c.lateBy;  // the slow frame
        int quick = 0;
        double wait = pacer.WaitAfterFrame(clock);
        // Frames of no cost from here on: count those that start without a wait before the beat
        // takes over again.
        while (wait < 1e-9 && quick < 100) {
            ++quick;
            clock += 0.0001;
            wait = pacer.WaitAfterFrame(clock);
        }
        EXPECT_EQ(quick, c.quickAfter);
        EXPECT_LE(wait, kPeriod);
    }
}

}  // namespace
}  // namespace frame_pacer_test
}  // namespace platform
