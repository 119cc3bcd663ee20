/*
 * Draws one three-letter label through a real world frame and reads back the quads the recording
 * backend was given, to pin down where text lands in pixels. At scale one and unturned, the text
 * and its outline or shadow must sit on whole pixels; once the label is scaled or turned, exact
 * fractional positions are expected instead. Each test changes the shared label and then calls
 * Draw, since the quads show those changes only after a frame has run. One test asks the renderer
 * to decode pictures before the first frame, and checks that this rasterises no text.
 */
#include "platform/core/world.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_system.hpp"
#include "../render/recording_backend.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace text_placement_test {
namespace {

using testing::RecordingBackend;

// The tolerance absorbs float error from the layout arithmetic; 50.5 is half a pixel from its
// nearest integer and fails.
bool Whole(float v) { return std::abs(v - std::round(v)) < 1e-4f; }

// A 540x960 screen under a canvas laid out for 1080x1920: two canvas units a pixel, so a label whose
// rectangle starts at an odd unit starts half-way across a pixel. The recording rasteriser makes
// "abc" 30x20 pixels.
class TextPlacementTest : public ::testing::Test {
protected:
    TextPlacementTest() {
        world.random.Seed(1);
        world.GetOrAddService<UiSystem>();
        GameObject& canvasObject = world.CreateObject("Canvas");
        canvasObject.AddComponent<Canvas>();
        GameObject& o = world.CreateObject("Label");
        o.transform.SetParent(&canvasObject.transform, false);
        auto& rt = o.AddComponent<RectTransform>();
        // With anchors and pivot all at zero, anchoredPosition runs from the canvas's lower left
        // corner to the label's own.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {101, 201};  // pixels (50.5, 859.5) from the top left
        // 60x40 units are 30x20 pixels, exactly the size of the rasterised text, so the expected
        // corners need no allowance for slack inside the rectangle.
        rt.sizeDelta = {60, 40};
        label = &o.AddComponent<Text>();
        label->text = "abc";
        label->fontSize = 40;
        label->alignment = TextAnchor::LowerLeft;
    }

    // Quads come back for the latest frame alone, so a test may draw twice and count afresh.
    std::vector<RecordingBackend::Quad> Draw() {
        world.Frame(1.0f / 60);
        return backend.Quads();
    }

    // The order of these members matters: the renderer's initialiser uses both the backend and the
    // world, and destruction in reverse order keeps the backend alive until the world is gone.
    RecordingBackend backend;
    World world;
    Renderer& renderer = world.AddService<Renderer>(world, backend);
    Text* label = nullptr;
};

TEST_F(TextPlacementTest, AOneToOneTextLandsOnWholePixelsWithItsOutlineAroundIt) {
    label->outline = true;
    label->outlineWidth = 3;  // 1.5 pixels: a margin of 2
    const auto quads = Draw();
    ASSERT_EQ(quads.size(), 2u) << "the outline is one quad under the text";
    const auto& ring = quads[0];
    const auto& glyphs = quads[1];
    EXPECT_GE(ring.texture, 2000u);
    EXPECT_GE(glyphs.texture, 1000u);
    EXPECT_LT(glyphs.texture, 2000u);
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        for (const auto& q : {ring, glyphs}) {
            EXPECT_TRUE(Whole(q.corners[c].position.x)) << q.corners[c].position.x;
            EXPECT_TRUE(Whole(q.corners[c].position.y)) << q.corners[c].position.y;
        }
    }
    // The exact corner is (50.5, 839.5), 20 pixels above the label's lower edge. The half-pixel
    // tolerance accepts rounding either way, to 50 or 51 and to 839 or 840.
    const Vec2 topLeft = glyphs.corners[DrawQuad::TopLeft].position;
    EXPECT_NEAR(topLeft.x, 50.5f, 0.5f);
    EXPECT_NEAR(topLeft.y, 839.5f, 0.5f);
    EXPECT_EQ(glyphs.corners[DrawQuad::BottomRight].position - topLeft, (Vec2{30, 20})) << "texel for pixel";
    EXPECT_EQ(ring.corners[DrawQuad::TopLeft].position, (topLeft - Vec2{2, 2}));
    EXPECT_EQ(ring.corners[DrawQuad::BottomRight].position, (glyphs.corners[DrawQuad::BottomRight].position + Vec2{2, 2}));
}

// Asked ahead of a frame for its pictures, the interface names its images' sprites at the size they are
// drawn and rasterises no text; the frame then prepares the same sprites and draws its texts.
TEST_F(TextPlacementTest, PicturesAskedForAheadLeaveTextsUnrasterised) {
    GameObject* canvas = world.Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    GameObject& icon = world.CreateObject("Icon");
    icon.transform.SetParent(&canvas->transform, false);
    // 200 units at half a pixel each give the 100 drawn pixels expected below.
    icon.AddComponent<RectTransform>().sizeDelta = {200, 100};
    Image& image = icon.AddComponent<Image>();
    image.sprite = Sprite::FromBytes(testing::SolidSvg(40, 20), "sprites/icon.svg");
    // An outlined label costs two rasterisations in a frame, so the zero after DecodeAhead covers
    // both.
    label->outline = true;

    renderer.DecodeAhead();
    ASSERT_EQ(backend.decodedAhead.size(), 1u);
    EXPECT_EQ(backend.decodedAhead[0].sprites, (std::vector<const Sprite*>{image.sprite.get()}));
    EXPECT_EQ(backend.decodedAhead[0].drawnPixels, (std::vector<float>{100}));
    EXPECT_EQ(backend.TextsRasterised(), 0);

    Draw();
    ASSERT_FALSE(backend.preparations.empty());
    const auto& screenPass = backend.preparations[0];  // without a camera there is no world pass
    EXPECT_EQ(screenPass.sprites, backend.decodedAhead[0].sprites);
    EXPECT_EQ(screenPass.drawnPixels, backend.decodedAhead[0].drawnPixels);
    EXPECT_EQ(backend.TextsRasterised(), 2) << "the label and its outline";
}

TEST_F(TextPlacementTest, AShadowLandsOnWholePixelsWithItsTextAndKeepsItsExactOffsetWhenScaled) {
    label->shadow = true;
    label->shadowOffset = {3, -3};  // 1.5 pixels right and down
    auto quads = Draw();
    ASSERT_EQ(quads.size(), 2u) << "the shadow, then the text";
    Vec2 shadow = quads[0].corners[DrawQuad::TopLeft].position;
    Vec2 glyphs = quads[1].corners[DrawQuad::TopLeft].position;
    EXPECT_TRUE(Whole(shadow.x) && Whole(shadow.y)) << shadow.x << ", " << shadow.y;
    EXPECT_TRUE(Whole(glyphs.x) && Whole(glyphs.y)) << glyphs.x << ", " << glyphs.y;
    // Two snapped positions differ by a whole number, so an offset of 1.5 shows up as 1 or 2. Quad
    // y grows downwards, which is why a shadowOffset y of -3 gives a positive difference.
    EXPECT_NEAR(shadow.x - glyphs.x, 1.5f, 0.5f);
    EXPECT_NEAR(shadow.y - glyphs.y, 1.5f, 0.5f);

    // Scaling ends the snapping: 3 units * 0.5 * 0.94 is 1.41 pixels, now checked closely.
    label->transform().localScale = {0.94f, 0.94f, 1};
    quads = Draw();
    ASSERT_EQ(quads.size(), 2u);
    shadow = quads[0].corners[DrawQuad::TopLeft].position;
    glyphs = quads[1].corners[DrawQuad::TopLeft].position;
    EXPECT_NEAR(shadow.x - glyphs.x, 1.41f, 1e-3f);
    EXPECT_NEAR(shadow.y - glyphs.y, 1.41f, 1e-3f);
}

TEST_F(TextPlacementTest, AScaledOrTurnedTextKeepsItsExactPlace) {
    struct Case {
        const char* name;
        float scale;
        float rotation;
        Vec2 topLeft;
        Vec2 bottomRight;
    };
    // The pivot, the rectangle's lower left corner, stays at (50.5, 859.5).
    const float turn = 10 * 3.14159265f / 180;
    // Scaled, the 30x20 text measures 28.2x18.8. A positive rotation is in degrees and
    // anticlockwise on screen, so the top left corner moves left to about (47.03, 839.80) and the
    // bottom right one rises to about (80.04, 854.29).
    const Case cases[] = {
        {"pressed", 0.94f, 0, {50.5f, 859.5f - 18.8f}, {50.5f + 28.2f, 859.5f}},
        {"turned", 1, 10, {50.5f - 20 * std::sin(turn), 859.5f - 20 * std::cos(turn)},
         {50.5f + 30 * std::cos(turn), 859.5f - 30 * std::sin(turn)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both scale and rotation are set for each case because the label is shared, and the first
        // case's 0.94 would otherwise carry into the second.
        label->transform().localScale = {c.scale, c.scale, 1};
        label->transform().localRotation = c.rotation;
        const auto quads = Draw();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_NEAR(quads[0].corners[DrawQuad::TopLeft].position.x, c.topLeft.x, 1e-3f);
        EXPECT_NEAR(quads[0].corners[DrawQuad::TopLeft].position.y, c.topLeft.y, 1e-3f);
        EXPECT_NEAR(quads[0].corners[DrawQuad::BottomRight].position.x, c.bottomRight.x, 1e-3f);
        EXPECT_NEAR(quads[0].corners[DrawQuad::BottomRight].position.y, c.bottomRight.y, 1e-3f);
    }
}

}  // namespace
}  // namespace text_placement_test
}  // namespace platform
