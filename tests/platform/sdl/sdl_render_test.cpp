#include "pixel_fixture.hpp"

#include "platform/data/assets.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/text_rasterizer.hpp"
#include "platform/sdl/sdl_render_backend.hpp"
#include "platform/sdl/sdl_text_rasterizer.hpp"
#include "platform/sdl/sdl_texture_cache.hpp"
#include "support/temp_folder.hpp"
#include "../render/recording_backend.hpp"

#include <SDL2/SDL.h>

#include <cmath>
#include <filesystem>
#include <set>

namespace platform::testing {
namespace sdl_render_test {
namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kYellow{1, 1, 0, 1};

struct Sample {
    int x;
    int y;
    Color expected;
};

struct PlacementCase {
    const char* name;
    float cameraX;
    bool mirrored;
    std::vector<Sample> samples;
};

// halves.svg is 100x100 pixels, red on its left half and blue on its right, placed at world (1.5, 2):
// one world unit a side, 100 pixels at this camera.
const PlacementCase kPlacements[] = {
    {"plain", 0, false,
     {{375, 280, kRed}, {415, 235, kRed}, {425, 325, kBlue}, {465, 280, kBlue},  // inside, 5 px off the edges
      {364, 280, PixelTest::kBackground}, {476, 280, PixelTest::kBackground},
      {420, 224, PixelTest::kBackground}, {420, 336, PixelTest::kBackground}}},
    // Mirrored about the camera's centre (x = 1): the sprite's view x 0..1 becomes -1..0, pixels
    // 170..270 (about world x = 0 it would be 70..170), and the picture is mirrored: blue on the left.
    {"mirrored", 1, true,
     {{175, 280, kBlue}, {215, 235, kBlue}, {225, 325, kRed}, {265, 280, kRed},
      {164, 280, PixelTest::kBackground}, {276, 280, PixelTest::kBackground},
      {120, 280, PixelTest::kBackground}, {325, 280, PixelTest::kBackground}}},
};

class SpritePixels : public PixelTest {};

TEST_P(SpritePixels, SpriteLandsOnTheExpectedPixelsPlainAndMirrored) {
    Assets& assets = world.AddService<Assets>(world, std::filesystem::path(SWERVE_TESTS_DIR) / "platform/render/fixtures");
    AddSprite(assets.Load<Sprite>("sprites/halves.svg"), {1.5f, 2, 0});
    for (const PlacementCase& c : kPlacements) {
        SCOPED_TRACE(c.name);
        camera->transform().localPosition.x = c.cameraX;
        camera->ResetProjectionMatrix();
        if (c.mirrored) camera->SetProjectionMatrix(camera->projectionMatrix() * Mat4::Scale(-1, 1, 1));
        PixelBuffer pixels = DrawFrame();
        ASSERT_EQ(pixels.width, 540);
        ASSERT_EQ(pixels.height, 960);
        for (const Sample& s : c.samples) {
            Color got = pixels.ColorAt(s.x, s.y);
            EXPECT_TRUE(Near(got, s.expected)) << "at (" << s.x << ", " << s.y << "): " << Describe(got)
                                               << " instead of " << Describe(s.expected);
        }
    }
}

TEST_P(SpritePixels, HiddenObjectsDrawNothing) {
    auto sprite = Sprite::FromBytes(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200"><rect width="200" height="200" fill="#fff"/></svg>)",
        "sprites/white.svg");
    SpriteRenderer& r = AddSprite(sprite, {0, 0, 0});
    PixelBuffer shown = DrawFrame();
    ASSERT_GT(InkIn(shown, 0, 0, 540, 960), 150 * 150);  // the visible control
    r.gameObject().SetActive(false);
    EXPECT_EQ(InkIn(DrawFrame(), 0, 0, 540, 960), 0);
    r.gameObject().SetActive(true);
    r.enabled = false;
    EXPECT_EQ(InkIn(DrawFrame(), 0, 0, 540, 960), 0);
}

TEST_P(SpritePixels, SvgIsRasterisedAtTheDrawnSizeSoEdgesStaySharp) {
    auto& backend = display.SdlBackend();
    // A 10x10 picture drawn 400 pixels wide: from a 10-pixel raster its edge would blur over tens of
    // pixels; rasterised at the drawn size it is sharp within a couple.
    auto sprite = Sprite::FromBytes(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="5" height="10" fill="#f00"/><rect x="5" width="5" height="10" fill="#00f"/></svg>)",
        "sprites/tiny.svg");
    SpriteRenderer& r = AddSprite(sprite, {0, 0, 0});
    r.transform().localScale = {40, 40, 1};
    PixelBuffer pixels = DrawFrame();
    EXPECT_TRUE(Near(pixels.ColorAt(266, 480), kRed)) << Describe(pixels.ColorAt(266, 480));
    EXPECT_TRUE(Near(pixels.ColorAt(274, 480), kBlue)) << Describe(pixels.ColorAt(274, 480));

    std::uint64_t rasters = backend.Textures().RasterCount();
    DrawFrame();
    DrawFrame();
    EXPECT_EQ(backend.Textures().RasterCount(), rasters) << "same size, no new raster";
    r.transform().localScale = {80, 80, 1};
    DrawFrame();
    EXPECT_EQ(backend.Textures().RasterCount(), rasters + 1) << "twice the size, one new raster";
}

TEST_P(SpritePixels, SmallSpritesShareATextureAndKeepTheirOwnPictures) {
    // Three one-colour squares, 50 pixels on screen, side by side at x = -1, 0, 1: one draw call from
    // the shared texture, and each shows its own colour right up to its edges.
    const char* fills[] = {"#ff0000", "#00ff00", "#0000ff"};
    const Color colours[] = {kRed, {0, 1, 0, 1}, kBlue};
    for (int i = 0; i < 3; ++i) {
        auto sprite = Sprite::FromBytes(testing::SolidSvg(50, 50, fills[i]), std::string("sprites/") + fills[i]);
        AddSprite(sprite, {static_cast<float>(i - 1), 0, 0});
    }
    PixelBuffer pixels = DrawFrame();
    EXPECT_EQ(renderer.LastFrameStats().drawCalls, 1);
    for (int i = 0; i < 3; ++i) {
        int left = 270 + 100 * (i - 1) - 25;  // each square spans 50 pixels around its centre
        for (int x : {left + 1, left + 25, left + 48})
            for (int y : {456, 480, 503})
                EXPECT_TRUE(Near(pixels.ColorAt(x, y), colours[i])) << i << " at " << x << "," << y << ": "
                                                                     << Describe(pixels.ColorAt(x, y));
        EXPECT_TRUE(Near(pixels.ColorAt(left - 2, 480), kBackground));
        EXPECT_TRUE(Near(pixels.ColorAt(left + 52, 480), kBackground));
    }
}

TEST_P(SpritePixels, PicturesLargerThanTheScreenMapWithoutASeam) {
    // Dark on the left to light on the right, the same on every row; drawn 1000x1200 pixels so that it
    // reaches off every edge, and mirrored, so that it is drawn as two triangles rather than a rectangle
    // copy. A triangle mapped differently from its neighbour breaks the columns.
    auto sprite = Sprite::FromBytes(
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><defs><linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="100" y2="0"><stop offset="0" stop-color="#000"/><stop offset="1" stop-color="#fff"/></linearGradient></defs><rect width="100" height="100" fill="url(#g)"/></svg>)svg",
        "sprites/ramp.svg");
    SpriteRenderer& r = AddSprite(sprite, {0, 0, 0});
    r.transform().localScale = {10, 12, 1};
    camera->SetProjectionMatrix(camera->projectionMatrix() * Mat4::Scale(-1, 1, 1));
    PixelBuffer pixels = DrawFrame();
    int brokenColumns = 0;
    for (int x = 0; x < 540; x += 6) {
        float top = pixels.ColorAt(x, 5).r;
        for (int y = 5; y < 960; y += 50)
            if (std::abs(pixels.ColorAt(x, y).r - top) > 3.0f / 255) {
                ++brokenColumns;
                break;
            }
    }
    EXPECT_EQ(brokenColumns, 0);
    EXPECT_GT(pixels.ColorAt(20, 480).r, pixels.ColorAt(520, 480).r + 0.2f) << "mirrored: light on the left";
}

// A picture of one colour is kept as a single pixel stretched: drawn large, tinted, turned and off
// the screen's edge, over another sprite, the frame is the one its full raster gives.
TEST_P(SpritePixels, AOneColourPictureDrawsTheFrameItsFullRasterDraws) {
    const auto svg = [](const char* fillAttributes) {
        return std::string(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
<rect x="0" y="0" width="64" height="64" )svg") + fillAttributes + "/>\n</svg>\n";
    };
    auto flat = Sprite::FromBytes(svg(R"(fill="#FFFFFF")"), "sprites/white.svg");
    auto full = Sprite::FromBytes(svg(R"(fill="#FFFFFF" fill-opacity="1")"), "sprites/white_full.svg");
    Assets& assets = world.AddService<Assets>(world, std::filesystem::path(SWERVE_TESTS_DIR) / "platform/render/fixtures");
    AddSprite(Sprite::LoadAsset(assets, "sprites/halves.svg"), {0, 0, 0}).transform().localScale = {3, 3, 1};
    SpriteRenderer& cover = AddSprite(flat, {1, -2, 0});
    cover.transform().localScale = {6, 9, 1};
    cover.transform().localRotation = 20;
    cover.color = {0.2f, 0.6f, 0.9f, 0.7f};
    cover.sortingOrder = 1;
    const PixelBuffer withFlat = DrawFrame();
    cover.sprite = full;
    const PixelBuffer withFull = DrawFrame();
    ASSERT_FALSE(withFlat.Empty());
    EXPECT_EQ(withFlat.rgba, withFull.rgba);
    EXPECT_GT(InkIn(withFlat, 0, 0, 540, 960), 100000) << "the cover is drawn";
}

TEST_P(SpritePixels, AccentedTextWithATwoColourGradientRenders) {
    TextRasterizer& text = renderer.Text();
    struct Line {
        const char8_t* accented;
        const char* plain;
    };
    const Line lines[] = {{u8"Opções", "Opcoes"}, {u8"Músicas", "Musicas"}};
    float y = 100;
    for (const Line& line : lines) {
        auto run = text.Rasterize("", 64, reinterpret_cast<const char*>(line.accented));
        auto plain = text.Rasterize("", 64, line.plain);
        ASSERT_GT(run->width, 0);
        // Decoded as UTF-8 each accented letter is one glyph: the words are about as wide.
        EXPECT_NEAR(run->width, plain->width, plain->width * 0.1f) << line.plain;
        EXPECT_EQ(text.Rasterize("", 64, reinterpret_cast<const char*>(line.accented)), run) << "cached";

        DrawQuad accented;
        accented.position = {20, y};
        accented.size = {static_cast<float>(run->width), static_cast<float>(run->height)};
        accented.texture = run;
        accented.SetVerticalGradient(kYellow, kRed);
        renderer.ScreenList().Add(accented);
        DrawQuad control = accented;
        control.position.x = 280;
        control.size.x = static_cast<float>(plain->width);
        control.texture = plain;
        renderer.ScreenList().Add(control);

        PixelBuffer pixels = DrawFrame();
        // Opaque glyph pixels take the gradient's colour at their height: yellow-ish ones only in the
        // upper half, red-ish ones only in the lower half.
        int h = run->height;
        int yellow = 0, red = 0, misplaced = 0;
        for (int py = static_cast<int>(y); py < static_cast<int>(y) + h; ++py)
            for (int px = 20; px < 20 + run->width; ++px) {
                Color c = pixels.ColorAt(px, py);
                if (c.r < 0.8f || c.b > 0.2f) continue;
                bool upper = py < y + h / 2.0f;
                if (c.g > 0.6f) ++(upper ? yellow : misplaced);
                if (c.g < 0.35f) ++(upper ? misplaced : red);
            }
        EXPECT_GT(yellow, 50) << line.plain;
        EXPECT_GT(red, 50) << line.plain;
        EXPECT_EQ(misplaced, 0) << line.plain;
        // The accents are ink of their own.
        EXPECT_GT(InkIn(pixels, 20, static_cast<int>(y), run->width, h),
                  InkIn(pixels, 280, static_cast<int>(y), plain->width, h) + 20)
            << line.plain;
        y += 120;
    }
}

TEST_P(SpritePixels, ScreenshotIsThePictureOfTheFrame) {
    testsupport::TempFolder folder("render");
    AddSprite(Sprite::FromBytes(testing::SolidSvg(100, 300, "#00ff00"), "sprites/bar.svg"), {-1, 1, 0});
    world.Frame(1.0f / 60);
    PixelBuffer original = renderer.ReadPixels();
    ASSERT_TRUE(renderer.SaveScreenshot(folder.File("shot.png")));
    renderer.EndFrame();

    // Draw the saved PNG over the whole screen: 540x960 pixels are 5.4 x 9.6 world units here.
    auto shot = Sprite::FromFile(folder.File("shot.png"), "shot.png");
    EXPECT_EQ(shot->format(), Sprite::Format::Png);
    EXPECT_EQ(shot->pixelSize(), (Vec2{540, 960}));
    for (auto& object : world.Objects())
        if (auto* r = object->GetComponent<SpriteRenderer>()) r->enabled = false;
    AddSprite(shot, {0, 0, 0});
    PixelBuffer again = DrawFrame();
    for (Sample s : {Sample{170, 380, {0, 1, 0, 1}}, Sample{170, 215, kBackground}, Sample{400, 700, kBackground}}) {
        EXPECT_TRUE(Near(original.ColorAt(s.x, s.y), s.expected)) << s.x << "," << s.y;
        EXPECT_TRUE(Near(again.ColorAt(s.x, s.y), s.expected)) << s.x << "," << s.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, SpritePixels, ::testing::Values("default", "software"), RendererName);

TEST(SdlTextureCacheBuckets, NeverBelowTheDrawnSizeAndFewSizesPerOctave) {
    std::set<int> sizes;
    int previous = 0;
    for (float drawn = 4; drawn <= 4096; drawn *= 1.01f) {
        int bucket = SdlTextureCache::BucketPixels(drawn);
        EXPECT_GE(bucket, static_cast<int>(std::ceil(drawn - 1e-3f))) << drawn;
        EXPECT_LE(bucket, drawn * 1.2f + 1) << drawn;
        EXPECT_GE(bucket, previous) << drawn;
        previous = bucket;
        sizes.insert(bucket);
    }
    EXPECT_LE(sizes.size(), 4u * 10 + 1);  // ten octaves from 4 to 4096
    EXPECT_EQ(SdlTextureCache::BucketPixels(100000), 4096);
    EXPECT_EQ(SdlTextureCache::BucketPixels(0), 4);
}

TEST(SdlTextureCachePages, APageDescribesThePicturesPutInItPaddingIncluded) {
    DisplayOptions options;
    options.headless = true;
    options.renderer = "software";
    PixelStage stage(options);
    SdlTextureCache& cache = stage.display.SdlBackend().Textures();
    auto ball = Sprite::FromBytes(R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)"
                                  R"(<circle cx="32" cy="32" r="24" fill="#FFCF4A"/></svg>)",
                                  "sprites/ball.svg");
    auto tiles = Sprite::FromBytes(R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)"
                                   R"(<rect width="40" height="40" fill="#4B2E83"/><rect width="20" height="40" fill="#FF3D57"/></svg>)",
                                   "sprites/tiles.svg");
    const TextureRegion ballAt = cache.SpriteTexture(*ball, 64), tilesAt = cache.SpriteTexture(*tiles, 40);
    ASSERT_NE(ballAt.texture, kNoTexture);
    ASSERT_EQ(tilesAt.texture, ballAt.texture) << "one atlas page";
    const AlphaCoverage* page = cache.Coverage(ballAt.texture);
    ASSERT_NE(page, nullptr);
    auto texel = [&](float uv, int size) { return static_cast<int>(std::lround(uv * static_cast<float>(size))); };
    const int bx = texel(ballAt.uv.u0, page->Width()), by = texel(ballAt.uv.v0, page->Height());
    const int tx0 = texel(tilesAt.uv.u0, page->Width()), ty0 = texel(tilesAt.uv.v0, page->Height());
    const int tx1 = texel(tilesAt.uv.u1, page->Width()), ty1 = texel(tilesAt.uv.v1, page->Height());
    struct Case {
        const char* name;
        int x0, y0, x1, y1;
        AlphaCoverage::Fill expected;
    } cases[] = {
        {"the opaque picture and its padding", tx0 - 2, ty0 - 2, tx1 + 2, ty1 + 2, AlphaCoverage::Fill::Solid},
        {"the ball's corner and its padding", bx - 2, by - 2, bx + 6, by + 6, AlphaCoverage::Fill::Clear},
        {"the ball's middle", bx + 24, by + 24, bx + 40, by + 40, AlphaCoverage::Fill::Solid},
        {"the whole ball", bx, by, bx + 64, by + 64, AlphaCoverage::Fill::Mixed},
        {"where nothing was put", page->Width() - 8, page->Height() - 8, page->Width(), page->Height(),
         AlphaCoverage::Fill::Mixed},
    };
    for (const Case& c : cases) EXPECT_EQ(page->Of(c.x0, c.y0, c.x1, c.y1), c.expected) << c.name;
}


// A large triangle of a wide texture, from where the stage's sky once was drawn: SDL's software
// rasteriser multiplies its texel coordinates by its area in 32-bit integers, which overflowed here and
// read texels far outside the picture (stray colours at the top of the screen, now and then a crash).
TEST(SoftwareRaster, ALargeTriangleOfAWideTextureDrawsOnlyItsOwnTexels) {
    DisplayOptions options;
    options.headless = true;
    options.renderer = "software";
    PixelStage stage(options);
    SdlRenderBackend& backend = stage.display.SdlBackend();
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 2048, 628, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(picture, nullptr);
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 40, 200, 90, 255));
    const TextureId texture = backend.Textures().AddSurface(picture);
    SDL_FreeSurface(picture);
    ASSERT_NE(texture, kNoTexture);
    const Color white{1, 1, 1, 1};
    const std::vector<Vertex> triangle = {{{0, 0}, white, {0.627732f, 0}},
                                          {{540, 0}, white, {0.908982f, 0}},
                                          {{540, 535.163f}, white, {0.908982f, 0.908982f}}};
    const std::vector<int> indices = {0, 1, 2};
    backend.BeginFrame(PixelStage::kBackground);
    backend.DrawTriangles(texture, triangle, indices);
    const PixelBuffer pixels = backend.ReadPixels();
    int strays = 0;
    for (int y = 0; y < 530; ++y)
        for (int x = 2; x < 540; ++x) {
            if (static_cast<float>(y) > static_cast<float>(x) * 535.163f / 540 - 2) continue;  // near or below the diagonal
            const std::uint8_t* p = pixels.At(x, y);
            strays += p[0] != 40 || p[1] != 200 || p[2] != 90;
        }
    EXPECT_EQ(strays, 0) << "pixels of the triangle that are not the picture's colour";
    backend.Present();
}

}  // namespace
}  // namespace sdl_render_test
}  // namespace platform::testing
