// Where canvases lay out: over the main camera's viewport, over the whole screen when they ask for it,
// and clear of the strips that covers drawn over them take at the bottom or the top.
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "ui_fixture.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace canvas_area_test {
namespace {

using testing::UiFixture;

// A 1280x720 window, a camera kept to 3:4 (a viewport of 540x720 from x = 370), and the fixture's canvas
// scaled by Expand from 1080x1920.
class CanvasArea : public ::testing::Test {
protected:
    CanvasArea() {
        GameObject& cam = f.world.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.AddComponent<Camera>().maxAspect = 0.75f;
        f.canvas->screenMatchMode = ScreenMatchMode::Expand;
    }

    // A cover on a canvas of its own drawn over the fixture's: `size` pixels of the whole screen with its
    // corner at `anchor` (0 or 1 each way), one canvas unit to a pixel.
    GameObject& Cover(Vec2 anchor, Vec2 size) {
        GameObject& root = f.world.CreateObject("Overlay");
        Canvas& canvas = root.AddComponent<Canvas>();
        canvas.referenceResolution = {540, 720};
        canvas.sortingOrder = 100;
        canvas.wholeScreen = true;
        GameObject& cover = f.Widget(root, "Cover", anchor, anchor, anchor, {0, 0}, size);
        f.ui->AddCover(cover);
        return cover;
    }

    UiFixture f{{1280, 720}};
};

TEST_F(CanvasArea, ACanvasLaysOutOverTheViewportAndAWholeScreenOneOverTheScreenAtTheSameScale) {
    const UiSystem::CanvasLayout game = f.ui->LayoutOf(*f.canvas);
    EXPECT_EQ(game.area, (ScreenArea{{370, 0}, {540, 720}}));
    EXPECT_FLOAT_EQ(game.scale, 0.375f);  // 720 / 1920
    GameObject& corner = f.Box(*f.canvasObject, "Corner", {0, 0}, {10, 10});
    EXPECT_NEAR(f.ui->Place(corner)->ScreenPoint({0, 0}).x, 370, 1e-3f);

    f.canvas->wholeScreen = true;
    const UiSystem::CanvasLayout whole = f.ui->LayoutOf(*f.canvas);
    EXPECT_EQ(whole.area, (ScreenArea{{0, 0}, {1280, 720}}));
    EXPECT_FLOAT_EQ(whole.scale, 0.375f);
}

struct CoverCase {
    const char* name;
    Vec2 anchor;
    Vec2 size;
    ScreenArea expected;  // the fixture canvas's area
};

class CanvasCovers : public CanvasArea, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(CanvasCovers, ACoverTakesItsStripOutOfTheAreaOfCanvasesUnderItWhileItIsShown) {
    const CoverCase& c = GetParam();
    GameObject& cover = Cover(c.anchor, c.size);
    const UiSystem::CanvasLayout under = f.ui->LayoutOf(*f.canvas);
    EXPECT_EQ(under.area, c.expected);
    EXPECT_FLOAT_EQ(under.scale, std::min(540.0f / 1080, c.expected.size.y / 1920));
    // Not over its own canvas, nor over one drawn above it.
    EXPECT_EQ(f.ui->LayoutOf(*RootCanvasOf(cover)).area, (ScreenArea{{0, 0}, {1280, 720}}));
    f.canvas->sortingOrder = 200;
    EXPECT_EQ(f.ui->LayoutOf(*f.canvas).area, (ScreenArea{{370, 0}, {540, 720}}));
    f.canvas->sortingOrder = 0;
    // Hidden, then gone.
    cover.SetActive(false);
    EXPECT_EQ(f.ui->LayoutOf(*f.canvas).area, (ScreenArea{{370, 0}, {540, 720}}));
    cover.SetActive(true);
    f.world.Destroy(cover);
    f.world.Frame(UiFixture::kDt);
    EXPECT_EQ(f.ui->LayoutOf(*f.canvas).area, (ScreenArea{{370, 0}, {540, 720}}));
}

INSTANTIATE_TEST_SUITE_P(
    Strips, CanvasCovers,
    ::testing::Values(CoverCase{"bottomAcrossTheViewport", {0, 0}, {600, 60}, {{370, 60}, {540, 660}}},
                      CoverCase{"topAcrossTheViewport", {1, 1}, {1000, 80}, {{370, 0}, {540, 640}}},
                      // In the bar beside the game's picture it hides nothing of the interface.
                      CoverCase{"bottomInTheBar", {0, 0}, {360, 56}, {{370, 0}, {540, 720}}}),
    [](const ::testing::TestParamInfo<CoverCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace canvas_area_test
}  // namespace platform
