// The binary's automatic players: --autoplay plays runs and quits, --monkey plays random input on and
// starts the game again when it quits.
#include "swerve_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

namespace e2e {
namespace automatic_play_test {
namespace {

SwerveRun AutomaticRun(std::vector<std::string> args) {
    SwerveRun run;
    run.seed = 3;
    run.dt = 1.0f / 30.0f;
    run.trace = false;
    run.extraArgs = std::move(args);
    run.extraArgs.insert(run.extraArgs.end(), {"--size", "135x240"});
    return run;
}

TEST(AutomaticPlay, AutoplayPlaysTheRunsItIsAskedForThenQuits) {
    TempFolder folder;
    SwerveRun run = AutomaticRun({"--autoplay", "--runs", "2"});
    run.frames = 20000;  // a bound far beyond two runs, should it never quit
    RunResult result = RunSwerve(run, folder);
    ASSERT_EQ(result.status, 0);
    const std::regex over(R"(Autoplay: run (\d+) over: score (\d+) in [0-9.]+ s)");
    std::vector<int> scores;
    for (const std::string& line : result.logLines) {
        std::smatch m;
        if (std::regex_search(line, m, over)) {
            EXPECT_EQ(std::stoi(m[1]), static_cast<int>(scores.size()) + 1) << line;
            scores.push_back(std::stoi(m[2]));
        }
    }
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_GT(*std::min_element(scores.begin(), scores.end()), 0);
    EXPECT_TRUE(result.LogContains("Device: quit requested"));
}

TEST(AutomaticPlay, TheMonkeyPlaysEveryFrameAskedForAndReportsMemory) {
    TempFolder folder;
    SwerveRun run = AutomaticRun({"--monkey", "3"});
    run.frames = 3000;
    RunResult result = RunSwerve(run, folder);
    ASSERT_EQ(result.status, 0);
    EXPECT_TRUE(result.LogContains("Monkey: 3000 frames: resident ")) << "no report at the end of the run";
}

}  // namespace
}  // namespace automatic_play_test
}  // namespace e2e
