#include "pixel_fixture.hpp"

#include "platform/render/draw_list.hpp"
#include "platform/render/text_run.hpp"
#include "platform/sdl/sdl_render_backend.hpp"
#include "platform/sdl/sdl_text_rasterizer.hpp"
#include "platform/sdl/sdl_texture_cache.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_draw_context.hpp"
#include "platform/ui/widget_placement.hpp"
#include "support/picture_compare.hpp"

#include <array>
#include <cmath>

namespace platform::testing {
namespace sdl_text_outline_test {
namespace {

constexpr Color kSky{0.31f, 0.64f, 0.88f, 1};
constexpr Color kNavy{0.114f, 0.208f, 0.341f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kYellow{1, 0.9f, 0.2f, 1};
constexpr Color kRed{0.9f, 0.1f, 0, 1};

struct OutlineCase {
    const char* name;
    Color text;
    Color outline;
    float width;        // canvas units
    float canvasScale;  // pixels a canvas unit
};

const OutlineCase kOutlines[] = {
    {"hud_half_pixels", kWhite, kNavy, 3, 0.5f},   {"title", kWhite, kNavy, 6, 0.5f},
    {"thick", kYellow, kBlack, 10, 0.5f},          {"one_pixel", kBlack, kWhite, 1, 1},
    {"two_pixels", kWhite, kRed, 2, 1},            {"odd_scale", kWhite, kNavy, 4, 0.37f},
};

DisplayOptions Headless(const std::string& renderer) {
    DisplayOptions options;
    options.headless = true;
    options.renderer = renderer;
    return options;
}

// A label drawn straight from its draws, over a sky that fills the screen: its rectangle starts at a
// fraction of a pixel, as laid-out labels do.
class OutlinedLabel {
public:
    explicit OutlinedLabel(const DisplayOptions& options) : stage(options) {}

    void SetUp(const OutlineCase& c) {
        label.text = "Score 1234";
        label.fontSize = 60 / c.canvasScale;  // 60 pixels
        label.wrap = false;
        label.color = c.text;
        label.outline = true;
        label.outlineColor = c.outline;
        label.outlineWidth = c.width;
        scale = c.canvasScale;
        placed.rect = {Vec2{40.3f, 400.2f} / scale, Vec2{500.3f, 600.2f} / scale};
        placed.toScreen = Mat4::Scale(scale, scale, 1);
    }

    PixelBuffer DrawnAsOneLayer() {
        stage.renderer.ScreenList().Add(Sky());
        UiDrawContext ctx = Context(stage.renderer.ScreenList());
        label.CollectDraws(ctx, placed);
        return stage.DrawFrame();
    }
    // The outline as eight copies of the glyphs in its colour, moved its width along the axes and the
    // diagonals, then the glyphs.
    PixelBuffer DrawnAsNineCopies() {
        DrawList plain;
        UiDrawContext ctx = Context(plain);
        label.outline = false;
        label.CollectDraws(ctx, placed);
        label.outline = true;
        EXPECT_EQ(plain.quads.size(), 1u);
        const DrawQuad glyphs = plain.quads.at(0);
        const float d = std::sqrt(0.5f);
        const std::array<Vec2, 8> around{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {d, d}, {-d, d}, {d, -d}, {-d, -d}}};
        stage.renderer.ScreenList().Add(Sky());
        for (Vec2 direction : around) {
            DrawQuad copy = glyphs;
            copy.position = copy.position + direction * (label.outlineWidth * scale);
            stage.renderer.ScreenList().Add(copy.SetColor(label.outlineColor));
        }
        stage.renderer.ScreenList().Add(glyphs);
        return stage.DrawFrame();
    }

    PixelStage stage;
    Text label;

private:
    static DrawQuad Sky() {
        DrawQuad sky;
        sky.size = {540, 960};
        sky.SetColor(kSky);
        return sky;
    }
    UiDrawContext Context(DrawList& list) { return {list, &stage.renderer.Text(), {540, 960}, scale, 0}; }

    WidgetPlacement placed;
    float scale = 1;
};

bool Close(Color a, Color b) {
    return std::abs(a.r - b.r) <= 0.02f && std::abs(a.g - b.g) <= 0.02f && std::abs(a.b - b.b) <= 0.02f;
}

// Pixels of the picture that are neither sky nor the text's colour.
int OutlinePixels(const PixelBuffer& p, Color text) {
    int count = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (!Close(p.ColorAt(x, y), kSky) && !Close(p.ColorAt(x, y), text)) ++count;
    return count;
}

class TextOutlinePixels : public ::testing::TestWithParam<std::string> {
protected:
    // Filtered copies differ from the one layer by rounding alone. The software renderer reads textures
    // at the nearest texel, so it drew each diagonal copy up to half a pixel from where the layer, read
    // between texels, has it: a pixel's worth of the outline's edge differs.
    static testsupport::PictureTolerance CopiesTolerance() {
        return GetParam() == "software" ? testsupport::PictureTolerance{24, 0.002, 1} : testsupport::PictureTolerance{8, 0, 0};
    }

    OutlinedLabel scene{PixelTest::Options()};
};

TEST_P(TextOutlinePixels, OneLayerDrawsWhatTheNineCopiesDrew) {
    for (const OutlineCase& c : kOutlines) {
        SCOPED_TRACE(c.name);
        scene.SetUp(c);
        const PixelBuffer layer = scene.DrawnAsOneLayer();
        const PixelBuffer copies = scene.DrawnAsNineCopies();
        EXPECT_GT(OutlinePixels(layer, c.text), 2000) << "the outline is drawn";
        const testsupport::PictureDifference d = testsupport::PictureDifference::Of(layer, copies, CopiesTolerance());
        EXPECT_TRUE(d.Matches()) << d.Describe();
    }
}

TEST_P(TextOutlinePixels, ATranslucentOutlineIsOneEvenLayerOfItsColour) {
    // Copies of a translucent colour piled up where they overlapped; one layer is the colour's alpha
    // everywhere it covers fully, and never darker.
    scene.SetUp({"translucent", kWhite, {0, 0, 0, 0.6f}, 6, 0.5f});
    const PixelBuffer p = scene.DrawnAsOneLayer();
    float darkest = 1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) darkest = std::min(darkest, p.ColorAt(x, y).b);
    EXPECT_NEAR(darkest, kSky.b * 0.4f, 0.02f);
}

TEST(TextOutlineRenderers, BothRenderersDrawTheSameOutlinedText) {
    // On whole pixels, texel for pixel, reading at the nearest texel or between texels is the same.
    OutlinedLabel accelerated(Headless(""));
    OutlinedLabel software(Headless("software"));
    for (const OutlineCase& c : kOutlines) {
        SCOPED_TRACE(c.name);
        accelerated.SetUp(c);
        software.SetUp(c);
        const testsupport::PictureDifference d =
            testsupport::PictureDifference::Of(accelerated.DrawnAsOneLayer(), software.DrawnAsOneLayer(), {8, 0, 0});
        EXPECT_TRUE(d.Matches()) << d.Describe();
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, TextOutlinePixels, ::testing::Values("default", "software"), RendererName);

TEST(SdlTextOutlineCache, AnOutlineIsMadeOncePerRunAndWidthAndDroppedWithItsRun) {
    SdlDisplay display(Headless(""));
    SdlRenderBackend& backend = display.SdlBackend();
    SdlTextRasterizer& text = backend.SdlText();
    const std::size_t texturesBefore = backend.Textures().Count();

    auto run = text.Rasterize("", 48, "Best 12");
    auto outline = text.RasterizeOutline("", 48, "Best 12", 2.5f);
    ASSERT_NE(outline->texture, kNoTexture);
    EXPECT_EQ(outline->margin, 3);
    EXPECT_EQ(outline->width, run->width + 6);
    EXPECT_EQ(outline->height, run->height + 6);
    EXPECT_EQ(outline->ascent, run->ascent + 3);
    EXPECT_NE(outline->texture, run->texture);
    EXPECT_EQ(text.RasterizeOutline("", 48, "Best 12", 2.5f), outline) << "cached";
    EXPECT_EQ(text.OutlineCount(), 1u);
    auto wider = text.RasterizeOutline("", 48, "Best 12", 4);
    EXPECT_NE(wider, outline);
    EXPECT_EQ(wider->margin, 4);
    EXPECT_EQ(text.OutlineCount(), 2u);
    EXPECT_EQ(text.RasterCount(), 1u) << "outlines come from the run's own glyphs";
    EXPECT_EQ(backend.Textures().Count(), texturesBefore + 3);

    // Held, the outline keeps its run; let go, both go together.
    run.reset();
    wider.reset();
    for (int frame = 0; frame < 300; ++frame) text.NextFrame();
    EXPECT_EQ(text.CachedRuns(), 1u);
    EXPECT_NE(outline->texture, kNoTexture);
    outline.reset();
    for (int frame = 0; frame < 300; ++frame) text.NextFrame();
    EXPECT_EQ(text.CachedRuns(), 0u);
    EXPECT_EQ(backend.Textures().Count(), texturesBefore);
}

}  // namespace
}  // namespace sdl_text_outline_test
}  // namespace platform::testing
