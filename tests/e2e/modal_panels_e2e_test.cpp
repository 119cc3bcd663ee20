// The menu's modal panels through the real binary: each lies opaque over a dimmed menu, so that no
// button of the menu shows through the question or the list it asks to read.
#include "e2e/reference_picture.hpp"
#include "swerve_run.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace e2e {
namespace modal_panels_e2e_test {
namespace {

using Json = nlohmann::json;

constexpr std::uint64_t kMenuFrame = 40;  // faded in, nothing open yet
constexpr std::uint64_t kFrames = 200;    // the panel has been open a while

Json Press(double time, const std::string& path) { return {{"time", time}, {"press", "#" + path}}; }

// The sign-in of the platform's sheet, after which the leaderboard and achievements open.
std::vector<Json> SignedIn(Json then) {
    return {Press(0.8, "Canvas/Game/SignIn"), Press(1.2, "GameServicesOverlay/Panel/SignIn"), std::move(then)};
}

struct PanelCase {
    const char* name;
    std::vector<Json> events;
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

const std::vector<PanelCase>& Cases() {
    static const std::vector<PanelCase> cases = {
        {"QuitQuestion", {Press(1.0, "Canvas/Game/Quit")}},
        {"SignInWarning", {Press(1.0, "Canvas/Game/Play")}},
        {"SignInSheet", {Press(1.0, "Canvas/Game/SignIn")}},
        {"Leaderboard", SignedIn(Press(2.0, "Canvas/Game/Leaderboard"))},
        {"Achievements", SignedIn(Press(2.0, "Canvas/Game/Achievements"))},
    };
    return cases;
}

bool NearWhite(const std::uint8_t* p) { return p[0] >= 230 && p[1] >= 230 && p[2] >= 230; }
bool White(const std::uint8_t* p) { return p[0] >= 253 && p[1] >= 253 && p[2] >= 253; }

double MeanBrightness(const platform::PixelBuffer& picture, int fromRow, int toRow) {
    double sum = 0;
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* p = picture.At(x, y);
            sum += p[0] + p[1] + p[2];
        }
    return sum / (3.0 * 255.0 * picture.width * (toRow - fromRow));
}

class ModalPanels : public ::testing::TestWithParam<PanelCase> {};

// Where the open panel's box is light, the menu under it had something else there: an opaque box shows
// its own white, a see-through one the menu's buttons and sky, faintly. Outside the box, the menu is
// darker than it was before the panel opened.
TEST_P(ModalPanels, LieOpaqueOverADimmedMenu) {
    TempFolder folder;
    const auto script = folder.Path() / "script.json";
    std::ofstream(script) << Json{{"events", GetParam().events}}.dump();
    SwerveRun run;
    run.frames = kFrames;
    run.script = script.string();
    run.trace = false;
    run.extraArgs = {"--size", "540x960"};
    run.screenshotsAt = {{kMenuFrame, "menu.png"}};
    run.screenshots = {"panel.png"};
    const RunResult result = RunSwerve(run, folder);
    ASSERT_EQ(result.status, 0) << ::testing::PrintToString(result.stderrLines);
    const platform::PixelBuffer menu = ReadPicture(result.File("menu.png"));
    const platform::PixelBuffer panel = ReadPicture(result.File("panel.png"));
    ASSERT_EQ(menu.width, panel.width);
    ASSERT_EQ(menu.height, panel.height);

    std::size_t overSomething = 0, white = 0;
    for (int y = 0; y < panel.height; ++y)
        for (int x = 0; x < panel.width; ++x) {
            if (!NearWhite(panel.At(x, y)) || NearWhite(menu.At(x, y))) continue;
            ++overSomething;
            white += White(panel.At(x, y));
        }
    const std::size_t pixels = static_cast<std::size_t>(panel.width) * panel.height;
    ASSERT_GT(overSomething, pixels / 20) << "no light box over the menu: the panel did not open";
    EXPECT_GT(static_cast<double>(white), 0.9 * static_cast<double>(overSomething))
        << white << " of the " << overSomething << " light pixels over the menu are the box's own white; the rest "
        << "let the menu show through (" << result.File("panel.png").string() << ")";

    // The top of the screen, above every box: the sky behind the logo, dimmed.
    const int strip = panel.height / 20;
    EXPECT_LT(MeanBrightness(panel, 0, strip), 0.8 * MeanBrightness(menu, 0, strip)) << "the menu is not dimmed";
}

INSTANTIATE_TEST_SUITE_P(Menu, ModalPanels, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace modal_panels_e2e_test
}  // namespace e2e
