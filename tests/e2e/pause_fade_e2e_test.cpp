// The pause and the fades between scenes, through the real binary: a pause while the stage is still
// fading in shows the pause panel over the fade, as a pause later in the run does; and "Back" pressed
// while the menu fades out to the stage is not lost with the menu: the stage opens paused.
#include "reference_picture.hpp"
#include "support/picture_compare.hpp"
#include "swerve_run.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

namespace e2e {
namespace pause_fade_e2e_test {
namespace {

using Json = nlohmann::json;
using testsupport::PictureDifference;

constexpr float kDt = 1.0f / 32.0f;

std::uint64_t FrameAt(double seconds) { return static_cast<std::uint64_t>(std::lround(seconds / kDt)); }

Json BackAt(double time) { return {{"time", time}, {"key", "press"}, {"name", "Back"}}; }

SwerveRun Scripted(const TempFolder& folder, const std::string& name, const Json& events, double seconds) {
    const auto script = folder.Path() / (name + ".json");
    std::ofstream(script) << Json{{"events", events}}.dump();
    SwerveRun run;
    run.dt = kDt;
    run.frames = FrameAt(seconds);
    run.script = script.string();
    run.extraArgs = {"--size", "270x480"};
    run.traceAlone = {"PauseMenu", "Canvas/PausePanel", "Canvas/QuitAsk"};
    return run;
}

bool Paused(const Json& frame) { return TracedField(frame, "PauseMenu", "PauseMenu", "isPaused") == true; }

// The stage paused while its fade-in is still dark, and paused once the fade-in is over: the panel's
// box, with its title and Resume button, looks the same in both, not darkened by the fade.
TEST(PauseAndFades, APauseDuringTheStagesFadeInShowsThePanelOverTheFade) {
    struct Case {
        const char* name;
        double back;
    };
    const Case cases[] = {{"during the fade-in", 0.1}, {"after the fade-in", 1.0}};
    TempFolder folder;
    platform::PixelBuffer boxes[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].name);
        SwerveRun run = Scripted(folder, cases[i].name, Json::array({BackAt(cases[i].back)}), cases[i].back + 1);
        run.scene = 1;
        run.dataDir = folder.Path() / cases[i].name;
        run.screenshots = {std::string(cases[i].name) + ".png"};
        const RunResult result = RunSwerve(run, folder);
        ASSERT_EQ(result.status, 0) << ::testing::PrintToString(result.stderrLines);
        ASSERT_TRUE(Paused(result.trace.back()));
        ASSERT_TRUE(TracedActive(result.trace.back(), "Canvas/PausePanel"));
        // The box is 760 x 560 of the 1080 x 1920 reference, in the middle: 190 x 140 pixels here, of
        // which the part inside its round corners (25 pixels) holds the title and the button.
        boxes[i] = testsupport::Columns(testsupport::Rows(ReadPicture(result.File(run.screenshots[0])), 195, 90), 65, 140);
    }
    // What differs behind the box (the countdown's number, the clouds) shows through its few per cent.
    const PictureDifference d = PictureDifference::Of(boxes[0], boxes[1], {16, 0.01, 0});
    EXPECT_TRUE(d.Matches()) << d.Describe();
}

// "Back" while the fade to the stage plays: no quit question in the menu, and the stage is paused from
// its first frames, its clock standing still behind the panel.
TEST(PauseAndFades, BackDuringTheMenusFadeOutOpensTheStagePaused) {
    TempFolder folder;
    const Json events = {{{"time", 0.7}, {"press", "#Canvas/Game/Play"}},
                         {{"time", 1.0}, {"press", "#Canvas/Warning/Box/PlayWithout"}},
                         BackAt(1.25)};
    const RunResult result = RunSwerve(Scripted(folder, "back", events, 3), folder);
    ASSERT_EQ(result.status, 0) << ::testing::PrintToString(result.stderrLines);
    const auto& trace = result.trace;
    std::size_t stage = 0;
    while (stage < trace.size() && trace[stage]["scene"] != 1) ++stage;
    ASSERT_LT(stage + 2, trace.size()) << "the stage never loaded";
    for (std::size_t i = 0; i < stage; ++i) EXPECT_FALSE(TracedActive(trace[i], "Canvas/QuitAsk")) << "frame " << i + 1;
    const std::size_t paused = stage + 1;
    EXPECT_TRUE(Paused(trace[paused]));
    EXPECT_TRUE(TracedActive(trace.back(), "Canvas/PausePanel"));
    EXPECT_TRUE(Paused(trace.back()));
    EXPECT_EQ(trace.back()["time"], trace[paused]["time"]) << "the stage's clock went on";
}

}  // namespace
}  // namespace pause_fade_e2e_test
}  // namespace e2e
