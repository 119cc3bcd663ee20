// The game at the window shapes players use, from a narrow phone to a landscape desktop window: both
// renderers draw the same picture, edges included.
#include "e2e/reference_picture.hpp"
#include "e2e/swerve_run.hpp"
#include "support/picture_compare.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace e2e {
namespace aspect_e2e_test {
namespace {

using testsupport::PictureDifference;
using testsupport::PictureTolerance;

constexpr float kDt = 1.0f / 32.0f;
// The menu faded in, before the banner has loaded.
constexpr std::uint64_t kMenuFrames = 20;

const std::vector<std::string> kSizes = {"444x960", "540x960", "540x1260", "720x960", "1280x720"};

SwerveRun MenuRun(const std::string& size, bool software) {
    SwerveRun run;
    run.seed = 5;
    run.dt = kDt;
    run.frames = kMenuFrames;
    run.trace = false;
    run.softwareRenderer = software;
    run.extraArgs = {"--size", size};
    if (!software) run.extraArgs.insert(run.extraArgs.end(), {"--renderer", "accelerated"});
    run.screenshots = {"menu.png"};
    return run;
}

class Aspects : public ::testing::TestWithParam<std::string> {};

// Each renderer draws the menu whole at every shape: no piece of a picture cut away along its quad's
// diagonal, and the outermost rows and columns painted like the ones next to them.
TEST_P(Aspects, TheSoftwareMenuIsTheAcceleratedOneToTheEdges) {
    const RunResult software = SharedRun(MenuRun(GetParam(), true));
    const RunResult accelerated = SharedRun(MenuRun(GetParam(), false));
    ASSERT_EQ(software.status, 0) << ::testing::PrintToString(software.stderrLines);
    ASSERT_EQ(accelerated.status, 0) << ::testing::PrintToString(accelerated.stderrLines);
    const platform::PixelBuffer sw = ReadPicture(software.File("menu.png"));
    const platform::PixelBuffer gl = ReadPicture(accelerated.File("menu.png"));
    ASSERT_EQ(PngSize(software.File("menu.png")), PngSize(accelerated.File("menu.png")));

    // The two rasterisers place edges up to a pixel apart and filter differently.
    const PictureDifference whole = PictureDifference::Of(sw, gl, {48, 0.003, 1});
    EXPECT_TRUE(whole.Matches()) << whole.Describe();
    // An unpainted last column or row is one pixel wide: compared without any shift.
    const PictureTolerance edge{48, 0.02, 0};
    const struct {
        const char* name;
        platform::PixelBuffer sw, gl;
    } edges[] = {{"left column", testsupport::Columns(sw, 0, 1), testsupport::Columns(gl, 0, 1)},
                 {"right column", testsupport::Columns(sw, sw.width - 1, 1), testsupport::Columns(gl, gl.width - 1, 1)},
                 {"top row", testsupport::Rows(sw, 0, 1), testsupport::Rows(gl, 0, 1)},
                 {"bottom row", testsupport::Rows(sw, sw.height - 1, 1), testsupport::Rows(gl, gl.height - 1, 1)}};
    for (const auto& e : edges) {
        const PictureDifference d = PictureDifference::Of(e.sw, e.gl, edge);
        EXPECT_TRUE(d.Matches()) << e.name << ": " << d.Describe();
    }
}

// A scene drawn headless at `size`, `frames` in.
SwerveRun SceneRun(int scene, const std::string& size, std::uint64_t frames) {
    SwerveRun run = MenuRun(size, true);
    run.frames = frames;
    if (scene != 0) run.scene = scene;
    run.screenshots = {"scene.png"};
    return run;
}

// A landscape window shows the game as a 3:4 window of its height does, centred between two bars of
// one dark colour: the world keeps its proportions (the character where it flies in a portrait window)
// and the interface lays out over the same part. The menu before its banner, and the stage a few seconds
// into a run started directly.
TEST(Pillarbox, ALandscapeWindowShowsThePortraitGameBetweenBars) {
    for (const auto& [scene, frames] : {std::pair<int, std::uint64_t>{0, kMenuFrames}, {1, 200}}) {
        SCOPED_TRACE(scene == 0 ? "menu" : "stage");
        const RunResult wide = SharedRun(SceneRun(scene, "1280x720", frames));
        const RunResult portrait = SharedRun(SceneRun(scene, "540x720", frames));
        ASSERT_EQ(wide.status, 0) << ::testing::PrintToString(wide.stderrLines);
        ASSERT_EQ(portrait.status, 0) << ::testing::PrintToString(portrait.stderrLines);
        const platform::PixelBuffer shot = ReadPicture(wide.File("scene.png"));
        const platform::PixelBuffer game = ReadPicture(portrait.File("scene.png"));
        ASSERT_EQ(shot.width, 1280);
        const int left = (1280 - 540) / 2;
        const PictureDifference middle = PictureDifference::Of(testsupport::Columns(shot, left, 540), game, {24, 0.002, 1});
        EXPECT_TRUE(middle.Matches()) << "the middle of the wide window: " << middle.Describe();
        // The bars: every pixel the colour of the first.
        platform::PixelBuffer bar = testsupport::Columns(shot, 0, 1);
        bar.rgba.resize(4);
        bar.height = 1;
        for (const auto& [from, count] : {std::pair{0, left}, {left + 540, 1280 - left - 540}}) {
            const platform::PixelBuffer part = testsupport::Columns(shot, from, count);
            platform::PixelBuffer flat = part;
            for (std::size_t i = 0; i < flat.rgba.size(); i += 4) std::copy_n(bar.rgba.begin(), 4, flat.rgba.begin() + static_cast<std::ptrdiff_t>(i));
            const PictureDifference d = PictureDifference::Of(part, flat, {0, 0, 0});
            EXPECT_TRUE(d.Matches()) << "the bar from " << from << ": " << d.Describe();
        }
        EXPECT_LT(int{bar.rgba[0]} + bar.rgba[1] + bar.rgba[2], 3 * 64) << "the bars are not dark";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Aspects, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<std::string>& info) { return "s" + info.param; });

}  // namespace
}  // namespace aspect_e2e_test
}  // namespace e2e
