#include "platform/ui/canvas.hpp"
#include "platform/ui/widget_locator.hpp"
#include "platform/ui/widget_placement.hpp"
#include "ui_fixture.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace {

using testing::UiFixture;

struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec2 screen;
    float match;
    Vec2 expectedMin, expectedMax;  // screen pixels, origin bottom left
};

// The canvas is 1080x1920 units. On 540x960 one unit is half a pixel; on 720x960 matching width it is
// 2/3 of a pixel and the canvas is 1440 units high; matching height it is half a pixel and 1440 units wide.
const LayoutCase kCases[] = {
    {"fixed size at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
     {540, 960}, 0, {220, 455}, {320, 505}},
    {"fixed size at the centre, wider screen", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
     {720, 960}, 0, {293.333f, 446.667f}, {426.667f, 513.333f}},
    {"top right corner, pivot on its own corner", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100},
     {540, 960}, 0, {430, 900}, {530, 950}},
    {"top right corner, wider screen", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100},
     {720, 960}, 0, {573.333f, 880}, {706.667f, 946.667f}},
    {"top right corner, wider screen matching height", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100},
     {720, 960}, 1, {610, 900}, {710, 950}},
    {"stretched over the lower half with margins", {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-40, -40},
     {540, 960}, 0, {10, 10}, {530, 470}},
    {"stretched over the lower half, wider screen", {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-40, -40},
     {720, 960}, 0, {13.333f, 13.333f}, {706.667f, 466.667f}},
    {"stretched across the middle half, standing on the bottom edge", {0.25f, 0}, {0.75f, 0}, {0.5f, 0}, {0, 50},
     {0, 120}, {540, 960}, 0, {135, 25}, {405, 85}},
    {"stretched across the middle half, wider screen", {0.25f, 0}, {0.75f, 0}, {0.5f, 0}, {0, 50}, {0, 120},
     {720, 960}, 0, {180, 33.333f}, {540, 113.333f}},
};

class RectTransformLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RectTransformLayoutTest, WidgetLandsOnTheExpectedPixels) {
    const LayoutCase& c = GetParam();
    UiFixture ui(c.screen);
    ui.canvas->matchWidthOrHeight = c.match;
    GameObject& w = ui.Widget(*ui.canvasObject, "W", c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);

    auto placed = PlaceWidget(w, c.screen);
    ASSERT_TRUE(placed);
    Vec2 lo = placed->ScreenPoint(placed->rect.min), hi = placed->ScreenPoint(placed->rect.max);
    EXPECT_NEAR(lo.x, c.expectedMin.x, 0.01f);
    EXPECT_NEAR(lo.y, c.expectedMin.y, 0.01f);
    EXPECT_NEAR(hi.x, c.expectedMax.x, 0.01f);
    EXPECT_NEAR(hi.y, c.expectedMax.y, 0.01f);

    auto centre = WidgetScreenCenter(ui.world, w);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, (c.expectedMin.x + c.expectedMax.x) / 2, 0.01f);
    EXPECT_NEAR(centre->y, (c.expectedMin.y + c.expectedMax.y) / 2, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Anchors, RectTransformLayoutTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

TEST(RectTransformTest, ScaleTurnsAboutThePivotAndCarriesTheChildren) {
    UiFixture ui;
    // 200x100 in the top right corner, pivot on that corner: at half scale it shrinks towards the corner.
    GameObject& corner = ui.Widget(*ui.canvasObject, "Corner", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100});
    corner.transform.localScale = {0.5f, 0.5f, 1};
    GameObject& fill = ui.Widget(corner, "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    GameObject& plain = ui.world.CreateObject("Plain");  // no RectTransform: fills its parent
    plain.transform.SetParent(&fill.transform, false);

    for (GameObject* o : {&corner, &fill, &plain}) {
        auto placed = PlaceWidget(*o, {540, 960});
        ASSERT_TRUE(placed);
        Vec2 lo = placed->ScreenPoint(placed->rect.min), hi = placed->ScreenPoint(placed->rect.max);
        EXPECT_NEAR(lo.x, 480, 0.01f) << o->name;
        EXPECT_NEAR(lo.y, 925, 0.01f) << o->name;
        EXPECT_NEAR(hi.x, 530, 0.01f) << o->name;
        EXPECT_NEAR(hi.y, 950, 0.01f) << o->name;
    }

    // The transform's position moves the widget in canvas units (what position tracks animate).
    corner.transform.localPosition = {-100, 0, 0};
    EXPECT_NEAR(WidgetScreenCenter(ui.world, corner)->x, 455, 0.01f);
}

TEST(RectTransformTest, HiddenWidgetsAndObjectsOutsideCanvasesHaveNoScreenCentre) {
    UiFixture ui;
    GameObject& panel = ui.Box(*ui.canvasObject, "Panel", {540, 960}, {400, 400});
    GameObject& button = ui.Box(panel, "Button", {200, 200}, {100, 100});
    ASSERT_TRUE(WidgetScreenCenter(ui.world, button));
    panel.SetActive(false);
    EXPECT_FALSE(WidgetScreenCenter(ui.world, button));
    EXPECT_FALSE(WidgetScreenCenter(ui.world, ui.world.CreateObject("Loose")));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Expand fits the whole 1080x1920 reference inside every portrait screen from 3:4 to 9:21, so the same
// widget keeps its size in pixels whichever side grew; matching the width lets a wide screen blow it up.
TEST(CanvasScaleTest, ExpandTakesTheSmallerRatioSoTheReferenceFitsBothWays) {
    struct Case {
        const char* label;
        Vec2 screen;
        ScreenMatchMode mode;
        float expected;
    };
    const Case cases[] = {
        {"9:16 expand", {540, 960}, ScreenMatchMode::Expand, 0.5f},
        {"tall 9:19.5 expand follows the width", {540, 1170}, ScreenMatchMode::Expand, 0.5f},
        {"tall 9:21 expand follows the width", {540, 1260}, ScreenMatchMode::Expand, 0.5f},
        {"narrow 444x960 expand follows the width", {444, 960}, ScreenMatchMode::Expand, 444.0f / 1080},
        {"3:4 expand follows the height", {720, 960}, ScreenMatchMode::Expand, 0.5f},
        {"3:4 shrink follows the width", {720, 960}, ScreenMatchMode::Shrink, 720.0f / 1080},
        {"9:21 shrink follows the height", {540, 1260}, ScreenMatchMode::Shrink, 1260.0f / 1920},
        {"3:4 matching the width", {720, 960}, ScreenMatchMode::MatchWidthOrHeight, 720.0f / 1080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Canvas canvas;
        canvas.screenMatchMode = c.mode;
        EXPECT_NEAR(canvas.ScaleFactor(c.screen), c.expected, 1e-5f);
        // The reference rectangle fits inside the canvas exactly when the scale is the smaller ratio.
        const Rect root = canvas.RootRect(c.screen);
        const bool fits = root.max.x >= 1080 - 0.01f && root.max.y >= 1920 - 0.01f;
        EXPECT_EQ(fits, c.mode == ScreenMatchMode::Expand || c.expected == 0.5f);
    }
}

}  // namespace
}  // namespace platform
