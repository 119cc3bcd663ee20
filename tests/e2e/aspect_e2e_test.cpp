// The game at the window shapes players use, from a narrow phone to a landscape desktop window: both
// renderers draw the same picture, edges included.
#include "e2e/reference_picture.hpp"
#include "e2e/swerve_run.hpp"
#include "support/picture_compare.hpp"

#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(Sizes, Aspects, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<std::string>& info) { return "s" + info.param; });

}  // namespace
}  // namespace aspect_e2e_test
}  // namespace e2e
