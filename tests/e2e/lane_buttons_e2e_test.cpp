// The stage's up and down buttons through the real binary, read back from the trace: a press before
// the countdown ends moves nothing, and every press once the run is under way carries the character one
// lane from wherever it stands, also to a height that an earlier press had asked for.
#include "swerve_run.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace e2e {
namespace lane_buttons_e2e_test {
namespace {

using Json = nlohmann::json;

constexpr float kDt = 1.0f / 32.0f;

std::size_t IndexAt(double seconds) { return static_cast<std::size_t>(std::lround(seconds / kDt)) - 1; }

float Height(const Json& frame) { return TracedObject(frame, "Player")["position"][1].get<float>(); }

TEST(LaneButtons, EveryPressOnceTheRunIsLiveMovesTheCharacterFromWhereItIs) {
    // The countdown ends at 3 s. Each press after it is given time to arrive before the next one.
    struct Press {
        double time;
        const char* button;
        float heightAfter;  // 0.75 s later
    };
    const std::vector<Press> presses = {
        {1.0, "Up", 0},    // during the countdown: not travelled to
        {4.0, "Up", 2},    // the same target the countdown's press asked for
        {5.0, "Down", 0},  // back to the start
        {6.0, "Up", 2},    // the same target once more
        {7.0, "Up", 4},
    };
    TempFolder folder;
    Json events = Json::array();
    for (const Press& p : presses)
        events.push_back({{"time", p.time}, {"press", std::string("#Canvas/Controls/") + p.button}});
    const auto script = folder.Path() / "buttons.json";
    std::ofstream(script) << Json{{"events", events}}.dump();

    SwerveRun run;
    run.scene = 1;
    run.seed = 5;
    run.dt = kDt;
    run.frames = IndexAt(8) + 1;
    run.script = script.string();
    run.extraArgs = {"--size", "135x240"};
    run.traceAlone = {"Player"};
    const RunResult result = RunSwerve(run, folder);
    ASSERT_EQ(result.status, 0) << ::testing::PrintToString(result.stderrLines);
    ASSERT_EQ(result.trace.size(), IndexAt(8) + 1);

    ASSERT_FALSE(TracedField(result.trace[IndexAt(2.9)], "Player", "Player", "isDone").get<bool>());
    ASSERT_TRUE(TracedField(result.trace[IndexAt(3.5)], "Player", "Player", "isDone").get<bool>());
    EXPECT_FLOAT_EQ(Height(result.trace[IndexAt(3.9)]), 0) << "the countdown's press moved the character";
    for (const Press& p : presses) {
        SCOPED_TRACE(std::string(p.button) + " at " + std::to_string(p.time) + " s");
        EXPECT_NEAR(Height(result.trace[IndexAt(p.time + 0.75)]), p.heightAfter, 1e-4);
    }
}

}  // namespace
}  // namespace lane_buttons_e2e_test
}  // namespace e2e
