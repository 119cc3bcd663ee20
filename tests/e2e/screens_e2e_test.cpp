// What the real binary draws, headless: the stage seen from either side, the Portuguese texts with the
// keys and Escape in the stage, the accelerated renderer beside the software one, and screenshots held
// against the committed reference pictures (tests/e2e/reference, regenerated as its README says).
#include "e2e/reference_picture.hpp"
#include "e2e/swerve_run.hpp"
#include "support/picture_compare.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace e2e {
namespace screens_e2e_test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testsupport::PictureDifference;
using testsupport::PictureTolerance;

constexpr float kDt = 1.0f / 32.0f;
int FramesOf(double seconds) { return static_cast<int>(std::lround(seconds / kDt)); }

// The frames the pictures are taken at: the menu faded in, and the stage a few seconds into the run,
// after the countdown and the banner, with obstacles on their way.
const std::uint64_t kMenuShot = static_cast<std::uint64_t>(FramesOf(0.6));
const std::uint64_t kStageShot = static_cast<std::uint64_t>(FramesOf(12));

// Software pictures of the same build come out the same; the tolerance leaves room for another
// machine's font rasteriser.
constexpr PictureTolerance kSameRenderer{24, 0.01, 1};

Json Press(double time, const std::string& widget) { return {{"time", time}, {"press", "#" + widget}}; }
Json Key(double time, const std::string& name) { return {{"time", time}, {"key", "press"}, {"name", name}}; }

// A run that opens the options, picks a side, closes them with Escape and plays, with the events that
// follow; the script is written into `folder` under `name`.
SwerveRun Session(const TempFolder& folder, const std::string& name, const char* side, std::vector<Json> later,
                  double seconds) {
    Json events = {Press(0.7, "Canvas/Game/Options"), Press(1.1, std::string("Canvas/Options/Box/Side/") + side),
                   Key(1.5, "Escape"), Press(1.9, "Canvas/Game/Play"), Press(2.3, "Canvas/Warning/Box/PlayWithout")};
    for (Json& e : later) events.push_back(std::move(e));
    const fs::path script = folder.Path() / (name + ".json");
    std::ofstream(script) << Json{{"events", events}}.dump();
    SwerveRun run;
    run.seed = 3;
    run.dt = kDt;
    run.frames = static_cast<std::uint64_t>(FramesOf(seconds));
    run.script = script.string();
    run.extraArgs = {"--size", "270x480"};
    run.screenshotsAt = {{kMenuShot, "menu.png"}, {kStageShot, "stage.png"}};
    // The obstacles are roots named after their pictures.
    run.traceAlone = {"Player", "Spike", "Storm", "Thorns", "Main Camera", "Canvas/PausePanel", "Canvas/PausePanel/Title",
                      "Canvas/PausePanel/Resume/Label", "ScoreZone", "Canvas/RestartDisplay/Replay/Label"};
    return run;
}

SwerveRun SideRun(const TempFolder& folder, const char* side) {
    return Session(folder, side, side, {}, 12.5);
}

// In Portuguese: the up key, then Escape pauses the run and Back (the phone's name of the same key) lets
// it go on, and the down key.
constexpr double kUp = 9.0, kPause = 10.0, kResume = 11.0, kDown = 11.5;  // whole frames of 1/32 s
SwerveRun PortugueseRun(const TempFolder& folder) {
    SwerveRun run = Session(folder, "portuguese", "LeftToRight",
                            {Key(kUp, "Up"), Key(kPause, "Escape"), Key(kResume, "Back"), Key(kDown, "Down")}, 12.5);
    run.lang = "pt-BR";
    run.screenshotsAt = {{static_cast<std::uint64_t>(FramesOf(10.5)), "paused.png"}};
    return run;
}

bool Active(const Json& frame, const std::string& path) { return TracedObject(frame, path).value("active", false); }

// Path and position of every traced object of a frame that the world moves, in the order traced.
std::vector<std::pair<std::string, Json>> WorldPositions(const Json& frame) {
    std::vector<std::pair<std::string, Json>> positions;
    for (const Json& o : frame["objects"]) {
        const std::string path = o["path"];
        if (path == "Player" || o["components"].contains("Obstacle")) positions.emplace_back(path, o["position"]);
    }
    return positions;
}

class Screens : public ::testing::Test {
protected:
    TempFolder scripts;
};

// Mirrored, the main camera shows the same world from the other side: the objects stand where they do
// in the left-to-right run, and the band of the picture between the score line and the controls is that
// run's picture mirrored.
TEST_F(Screens, TheRightToLeftStageIsTheLeftToRightOneMirroredWithTheWorldUnchanged) {
    RunResult left = SharedRun(SideRun(scripts, "LeftToRight"));
    RunResult right = SharedRun(SideRun(scripts, "RightToLeft"));
    ASSERT_EQ(left.status, 0) << ::testing::PrintToString(left.stderrLines);
    ASSERT_EQ(right.status, 0) << ::testing::PrintToString(right.stderrLines);
    ASSERT_EQ(left.trace.size(), right.trace.size());

    const Json& leftFrame = left.trace[kStageShot - 1];
    const Json& rightFrame = right.trace[kStageShot - 1];
    ASSERT_EQ(leftFrame["scene"], 1);
    const auto positions = WorldPositions(leftFrame);
    ASSERT_GE(positions.size(), 2u) << "no obstacle on its way at the picture's frame";
    EXPECT_EQ(WorldPositions(rightFrame), positions);
    EXPECT_EQ(TracedObject(rightFrame, "Main Camera")["position"], TracedObject(leftFrame, "Main Camera")["position"]);

    const platform::PixelBuffer leftShot = ReadPicture(left.File("stage.png"));
    const platform::PixelBuffer rightShot = ReadPicture(right.File("stage.png"));
    // Below the score, time and health; above the up and down buttons.
    const int top = leftShot.height * 20 / 100, rows = leftShot.height * 45 / 100;
    const platform::PixelBuffer leftBand = testsupport::Rows(leftShot, top, rows);
    const platform::PixelBuffer rightBand = testsupport::Rows(rightShot, top, rows);
    // SDL's software renderer filters a picture drawn the right way round where it samples a mirrored
    // one without, so the character's edges and shading differ a little (about 1 % of the band); an
    // unmirrored comparison differs over about 30 %.
    const PictureTolerance mirror{24, 0.03, 1};
    const PictureDifference mirrored = PictureDifference::Of(testsupport::Mirrored(rightBand), leftBand, mirror);
    EXPECT_TRUE(mirrored.Matches()) << mirrored.Describe();
    const PictureDifference unmirrored = PictureDifference::Of(rightBand, leftBand, mirror);
    EXPECT_GT(unmirrored.Fraction(), 5 * mirror.fraction) << "the two sides look alike: " << unmirrored.Describe();
}

// The Portuguese texts of the stage, the up and down keys' lane targets and camera shake, and Escape
// holding the world still behind the pause panel until Back.
TEST_F(Screens, InPortugueseTheStageKeysAndEscapeWork) {
    RunResult result = SharedRun(PortugueseRun(scripts));
    ASSERT_EQ(result.status, 0) << ::testing::PrintToString(result.stderrLines);
    const auto& trace = result.trace;
    const auto at = [&](double seconds) -> const Json& { return trace[static_cast<std::size_t>(FramesOf(seconds)) - 1]; };
    EXPECT_EQ(TracedField(at(kUp), "Canvas/RestartDisplay/Replay/Label", "Text", "text"), "Jogar de novo");
    EXPECT_EQ(TracedField(at(kUp), "Canvas/PausePanel/Title", "Text", "text"), "Pausado");
    EXPECT_EQ(TracedField(at(kUp), "Canvas/PausePanel/Resume/Label", "Text", "text"), "Continuar");

    // A key is played at the start of its frame: the target is one increment above or below where the
    // character stood the frame before, and the camera shakes.
    const struct {
        const char* key;
        double time;
        float direction;
    } keys[] = {{"Up", kUp, 1}, {"Down", kDown, -1}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        const std::size_t frame = static_cast<std::size_t>(FramesOf(k.time));
        const Json before = TracedObject(trace[frame - 2], "Player");
        const Json& pressed = trace[frame - 1];
        ASSERT_FALSE(before.is_null());
        const float increment = before["components"]["Player"]["increment"].get<float>();
        EXPECT_NEAR(TracedField(pressed, "Player", "Player", "targetPos")[1].get<float>(),
                    before["position"][1].get<float>() + k.direction * increment, 1e-4);
        EXPECT_NE(TracedField(trace[frame - 2], "Main Camera", "Animator", "state"), "Shake");
        EXPECT_EQ(TracedField(pressed, "Main Camera", "Animator", "state"), "Shake");
    }

    EXPECT_FALSE(Active(at(kPause - 0.1), "Canvas/PausePanel"));
    const Json& paused = at(kPause + 0.2);
    const Json& stillPaused = at(kResume - 0.1);
    EXPECT_TRUE(Active(paused, "Canvas/PausePanel"));
    EXPECT_TRUE(Active(stillPaused, "Canvas/PausePanel"));
    EXPECT_EQ(TracedField(stillPaused, "ScoreZone", "Score", "totalTime"), TracedField(paused, "ScoreZone", "Score", "totalTime"));
    EXPECT_EQ(WorldPositions(stillPaused), WorldPositions(paused));
    const Json& goingOn = trace.back();
    EXPECT_FALSE(Active(goingOn, "Canvas/PausePanel"));
    EXPECT_GT(TracedField(goingOn, "ScoreZone", "Score", "totalTime").get<float>(),
              TracedField(paused, "ScoreZone", "Score", "totalTime").get<float>());
}

// The GL renderer draws the same stage as the software one, within what two rasterisers differ by.
TEST_F(Screens, TheAcceleratedRendererDrawsTheStageAsTheSoftwareOneDoes) {
    RunResult software = SharedRun(SideRun(scripts, "LeftToRight"));
    SwerveRun run = SideRun(scripts, "LeftToRight");
    run.softwareRenderer = false;
    run.extraArgs.insert(run.extraArgs.end(), {"--renderer", "accelerated"});
    RunResult accelerated = SharedRun(run);
    ASSERT_EQ(accelerated.status, 0) << ::testing::PrintToString(accelerated.stderrLines);
    EXPECT_FALSE(accelerated.LogContains("no accelerated renderer")) << "it fell back to the software renderer";
    for (const char* shot : {"menu.png", "stage.png"}) {
        SCOPED_TRACE(shot);
        const platform::PixelBuffer gl = ReadPicture(accelerated.File(shot));
        const platform::PixelBuffer sdl = ReadPicture(software.File(shot));
        const PictureDifference d = PictureDifference::Of(gl, sdl, {48, 0.03, 1});
        EXPECT_TRUE(d.Matches()) << d.Describe();
        // A renderer that fell back to the software one without saying so would draw the very same pixels.
        const PictureDifference exact = PictureDifference::Of(gl, sdl, {});
        EXPECT_GT(exact.Differing(), 0u) << "the accelerated picture is the software one: " << exact.Describe();
    }
}

TEST_F(Screens, ScreenshotsMatchTheReferencePictures) {
    struct Case {
        RunResult run;
        const char* shot;
        const char* reference;
    };
    const Case cases[] = {{SharedRun(SideRun(scripts, "LeftToRight")), "menu.png", "menu_first_opening.png"},
                          {SharedRun(SideRun(scripts, "LeftToRight")), "stage.png", "stage_left_to_right.png"},
                          {SharedRun(SideRun(scripts, "RightToLeft")), "stage.png", "stage_right_to_left.png"},
                          {SharedRun(PortugueseRun(scripts)), "paused.png", "stage_paused_pt_br.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        ASSERT_EQ(c.run.status, 0) << ::testing::PrintToString(c.run.stderrLines);
        EXPECT_EQ(PngSize(c.run.File(c.shot)), std::make_pair(270, 480));
        EXPECT_TRUE(MatchesReference(c.run.File(c.shot), c.reference, kSameRenderer));
    }
}

}  // namespace
}  // namespace screens_e2e_test
}  // namespace e2e
