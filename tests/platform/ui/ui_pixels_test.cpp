/*
 * Draws widgets into a frame and checks the pixels that come back, so that layout, text and
 * tinting are judged by what shows on the screen. The fixture covers the canvas with a
 * sky-coloured image, the tests add widgets in canvas units, and Find measures the pixels of a
 * colour within a band of rows. Two vertical directions meet here: widget positions and pointer
 * points count up from the bottom, pixel rows count down from the top.
 */
#include "platform/input/input.hpp"
#include "platform/sdl/pixel_fixture.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_system.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace platform {
namespace ui_pixels_test {
namespace {

constexpr Color kSky{0.55f, 0.8f, 1, 1};
constexpr Color kYellow{1, 0.9f, 0, 1};
constexpr Color kRed{0.9f, 0.1f, 0, 1};
constexpr Color kGreen{0, 0.8f, 0.2f, 1};

// The edges are inclusive, so a single column has a width of 1. The starting values let the first
// match set all four edges. With no match, count stays 0 and Width() is far below zero.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
    int Width() const { return right - left + 1; }
};

// The bounding box (screen pixels from the top left) of the pixels of a band that pass `match`.
Box Find(const PixelBuffer& p, int top, int bottom, const std::function<bool(Color)>& match) {
    Box b;
    // `bottom` is excluded, whereas Box::bottom is the last matching row; a search down to a box's
    // bottom therefore passes bottom + 1.
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < p.width; ++x)
            if (match(p.ColorAt(x, y))) {
                b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x), std::max(b.bottom, y), b.count + 1};
            }
    return b;
}

// A sky-blue canvas laid out for 1080x1920 (half a pixel a unit on 540x960), drawn over the world.
class UiPixels : public testing::PixelTest {
protected:
    UiPixels() {
        // Input is added before UiSystem so that its hook runs first: a pointer event queued
        // before DrawFrame shows in that same frame.
        input = &world.AddService<Input>(world);
        world.GetOrAddService<UiSystem>();
        GameObject& canvasObject = world.CreateObject("Canvas");
        canvasObject.AddComponent<Canvas>();
        canvas = &canvasObject;
        // Widget parents to `canvas`, so that must be set by now. The zero size delta between
        // opposite corners fills the canvas, and coming first puts the sky behind later widgets.
        Widget("Sky", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}).AddComponent<Image>().color = kSky;
    }

    GameObject& Widget(std::string name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
        GameObject& o = world.CreateObject(std::move(name));
        o.transform.SetParent(&canvas->transform, false);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.pivot = pivot;
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        return o;
    }
    // A text across the whole width, `height` units high, its top `fromTop` units below the canvas top.
    Text& Label(const char8_t* words, float fromTop, float height) {
        // The anchors span the canvas's top edge, so a width delta of 0 means full width, and the
        // top pivot hangs the label from that edge. With fromTop 100 and height 300 it covers
        // 100..400 units down, which is rows 50..200.
        Text& t = Widget("Label", {0, 1}, {1, 1}, {0.5f, 1}, {0, -fromTop}, {0, height}).AddComponent<Text>();
        // A u8 literal is made of char8_t, which does not convert to char by itself; the cast
        // keeps its UTF-8 bytes.
        t.text = reinterpret_cast<const char*>(words);
        t.fontSize = 120;
        return t;
    }

    static bool Sky(Color c) { return Near(c, kSky, 0.02f); }

    Input* input = nullptr;
    GameObject* canvas = nullptr;
};

TEST_P(UiPixels, AccentedTextWithAGradientRendersInItsRectangle) {
    Text& title = Label(u8"Opções", 100, 300);  // rows 50..200
    title.gradient = {true, kYellow, kRed};
    Text& plain = Label(u8"Opcoes", 700, 300);  // rows 350..500
    plain.color = kYellow;

    PixelBuffer p = DrawFrame();
    Box ink = Find(p, 0, p.height / 2, [](Color c) { return !Sky(c); });
    Box titleInk = Find(p, 0, 300, [](Color c) { return !Sky(c); });
    Box plainInk = Find(p, 300, 600, [](Color c) { return !Sky(c); });
    EXPECT_GE(titleInk.top, 50);
    EXPECT_LT(titleInk.bottom, 200);
    EXPECT_GE(plainInk.top, 350);
    EXPECT_LT(plainInk.bottom, 500);
    // The first count stops at the middle of the screen and the other two bands meet at row 300,
    // so the sum matches only if no ink lies between the middle and row 600.
    EXPECT_EQ(ink.count, titleInk.count + plainInk.count) << "no ink between or around the labels";
    EXPECT_NEAR((titleInk.left + titleInk.right) / 2.0, 270, 3) << "centred";
    // Each accented letter is one glyph, so the two words are about as wide; the accents are ink of their own.
    EXPECT_NEAR(titleInk.Width(), plainInk.Width(), plainInk.Width() * 0.1);
    EXPECT_GT(titleInk.count, plainInk.count + 20);

    // The gradient runs from yellow at the top of the text to red at its bottom.
    const int third = (titleInk.bottom - titleInk.top) / 3;
    // Both colours have little blue while the sky has full blue, so the blue limit keeps the
    // background out. Green falls from 0.9 to 0.1 down the text; the gap between 0.65 and 0.4
    // leaves midway shades in neither group.
    auto yellowish = [](Color c) { return c.r > 0.85f && c.g > 0.65f && c.b < 0.25f; };
    auto reddish = [](Color c) { return c.r > 0.75f && c.g < 0.4f && c.b < 0.25f; };
    EXPECT_GT(Find(p, titleInk.top, titleInk.top + third, yellowish).count, 30);
    EXPECT_GT(Find(p, titleInk.bottom - third, titleInk.bottom + 1, reddish).count, 30);
    EXPECT_EQ(Find(p, titleInk.top, titleInk.top + third, reddish).count, 0);
    EXPECT_EQ(Find(p, titleInk.bottom - third, titleInk.bottom + 1, yellowish).count, 0);
}

TEST_P(UiPixels, OutlineKeepsWhiteTextApartFromTheSky) {
    Text& label = Label(u8"Músicas", 800, 300);  // rows 400..550
    label.outline = true;
    label.outlineColor = {0, 0, 0, 1};
    PixelBuffer p = DrawFrame();
    auto white = [](Color c) { return c.r > 0.95f && c.g > 0.95f && c.b > 0.95f; };
    auto black = [](Color c) { return c.r < 0.05f && c.g < 0.05f && c.b < 0.05f; };
    Box glyphs = Find(p, 400, 550, white);
    Box outline = Find(p, 400, 550, black);
    EXPECT_GT(glyphs.count, 200);
    EXPECT_GT(outline.count, 200);
    EXPECT_LT(outline.left, glyphs.left) << "the outline stands around the letters";
    EXPECT_GT(outline.right, glyphs.right);
    EXPECT_EQ(Find(p, 0, 390, white).count + Find(p, 560, 960, white).count, 0);
}

TEST_P(UiPixels, PressedButtonShrinksAboutItsPivotAndDisabledOneIsTinted) {
    GameObject& o = Widget("Play", {0, 0}, {0, 0}, {0.5f, 0.5f}, {540, 300}, {400, 200});  // x 170..370, rows 760..860
    o.AddComponent<Image>().color = kGreen;
    Button& button = o.AddComponent<Button>();
    auto green = [](Color c) { return Near(c, kGreen, 0.05f); };

    Box normal = Find(DrawFrame(), 700, 960, green);
    EXPECT_EQ(normal.left, 170);
    EXPECT_EQ(normal.Width(), 200);
    EXPECT_EQ(normal.top, 760);

    // The same point is row 810 from the top, the button's centre. Held down, the button is drawn
    // at 0.94 of its size about that centre: 200 becomes 188 wide, left moves to 270 - 94 = 176
    // and top to 810 - 47 = 763.
    input->PointerDown(1, {270, 150});
    Box pressed = Find(DrawFrame(), 700, 960, green);
    EXPECT_NEAR(pressed.Width(), 188, 1);
    EXPECT_NEAR(pressed.left, 176, 1);
    EXPECT_NEAR(pressed.top, 763, 1);
    input->PointerUp(1, {270, 150});
    EXPECT_EQ(Find(DrawFrame(), 700, 960, green).Width(), 200);

    button.interactable = false;
    PixelBuffer p = DrawFrame();
    Color c = p.ColorAt(270, 810);
    // The disabled look darkens the image to 0.78 and lets half of the sky through: green is 0.8 *
    // 0.5 + 0.8 * 0.78 * 0.5 = 0.712. That is too far from kGreen for Find's match, so one pixel
    // at the centre is read instead.
    Color want{kSky.r * 0.5f + kGreen.r * 0.78f * 0.5f, kSky.g * 0.5f + kGreen.g * 0.78f * 0.5f,
               kSky.b * 0.5f + kGreen.b * 0.78f * 0.5f, 1};
    EXPECT_TRUE(Near(c, want)) << Describe(c) << " wanted " << Describe(want);
}

// Each test runs once per renderer name. Inside this namespace `testing` means platform::testing,
// so GoogleTest's own names need the leading colons.
INSTANTIATE_TEST_SUITE_P(Renderers, UiPixels, ::testing::Values("default", "software"), testing::RendererName);

}  // namespace
}  // namespace ui_pixels_test
}  // namespace platform
