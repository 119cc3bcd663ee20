#include "atlas_pictures.hpp"
#include "pixel_fixture.hpp"

#include "platform/render/alpha_coverage.hpp"
#include "platform/sdl/sdl_render_backend.hpp"
#include "platform/sdl/sdl_texture_cache.hpp"
#include "../render/recording_backend.hpp"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace platform::testing {
namespace {

// What a texture's coverage says of each of its cells; empty without one.
std::vector<AlphaCoverage::Fill> Cells(const AlphaCoverage* coverage) {
    std::vector<AlphaCoverage::Fill> cells;
    if (!coverage) return cells;
    constexpr int kCell = AlphaCoverage::kCell;
    for (int y = 0; y < coverage->Height(); y += kCell)
        for (int x = 0; x < coverage->Width(); x += kCell) cells.push_back(coverage->Of(x, y, x + kCell, y + kCell));
    return cells;
}

// Two headless renderers of the kind the parameter names: one cache is told the frame's sprites
// first, the other only asked for them.
class PreparedRasters : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        setenv("LANG", "en_US.UTF-8", 1);
        options = HeadlessOptions(GetParam());
        plainDisplay = std::make_unique<SdlDisplay>(options);
        preparedDisplay = std::make_unique<SdlDisplay>(options);
        sprites = {
            Sprite::FromBytes(RingSvg(64, "#FF3D57"), "sprites/ring.svg"),
            Sprite::FromBytes(SolidSvg(2048, 628, "#4FA3E0"), "sprites/sky.svg"),
            Sprite::FromBytes(RingSvg(100, "#2F7440"), "sprites/other_ring.svg"),
            Sprite::FromBytes(BrokenPng(), "sprites/broken.png"),
        };
        // The first ring at three sizes, asked twice at one of them; the sky and the largest ring get a
        // texture of their own.
        requests = {{sprites[0].get(), 60}, {sprites[1].get(), 1900}, {sprites[2].get(), 90}, {sprites[0].get(), 200},
                    {sprites[3].get(), 4},  {sprites[0].get(), 61},   {sprites[0].get(), 700}};
    }

    SdlRenderBackend& Plain() { return static_cast<SdlRenderBackend&>(plainDisplay->Backend()); }
    SdlRenderBackend& Prepared() { return static_cast<SdlRenderBackend&>(preparedDisplay->Backend()); }

    // Every request's texture from `got`, in the requests' order, is the one the plain renderer gives,
    // at the same place with the same pixels; both end with the same rasters and textures.
    void ExpectRequestsLandAsInPlain(SdlRenderBackend& got) {
        SdlTextureCache& cache = got.Textures();
        SdlTextureCache& plain = Plain().Textures();
        for (const SpriteRequest& request : requests) {
            SCOPED_TRACE(request.sprite->AssetPath() + " drawn " + std::to_string(request.drawnPixels));
            const TextureRegion region = cache.SpriteTexture(*request.sprite, request.drawnPixels);
            const TextureRegion expected = plain.SpriteTexture(*request.sprite, request.drawnPixels);
            EXPECT_EQ(region.texture, expected.texture);
            EXPECT_EQ(region.uv.u0, expected.uv.u0);
            EXPECT_EQ(region.uv.v0, expected.uv.v0);
            EXPECT_EQ(region.uv.u1, expected.uv.u1);
            EXPECT_EQ(region.uv.v1, expected.uv.v1);
            if (expected.texture == kNoTexture) continue;
            EXPECT_EQ(ShownRegion(got, region), ShownRegion(Plain(), expected));
            EXPECT_EQ(Cells(cache.Coverage(region.texture)), Cells(plain.Coverage(expected.texture)));
        }
        EXPECT_EQ(cache.DecodedAhead(), 0u);
        EXPECT_EQ(cache.RasterCount(), plain.RasterCount());
        EXPECT_EQ(cache.AtlasPages(), plain.AtlasPages());
        EXPECT_EQ(cache.Count(), plain.Count());
    }

    DisplayOptions options;
    std::unique_ptr<SdlDisplay> plainDisplay;
    std::unique_ptr<SdlDisplay> preparedDisplay;
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::vector<SpriteRequest> requests;
};

// Decoded ahead, every picture is made once, into the same texture at the same place with the same
// pixels as when each is decoded where it is asked for.
TEST_P(PreparedRasters, PicturesDecodedAheadLandWhereTheyWouldHaveWithTheSamePixels) {
    SdlTextureCache& prepared = Prepared().Textures();
    prepared.Prepare(requests);
    EXPECT_EQ(prepared.DecodedAhead(), 6u);
    EXPECT_EQ(prepared.RasterCount(), 0u) << "textures are made when asked for, in the asking order";
    ExpectRequestsLandAsInPlain(Prepared());
}

// A renderer made at its first use: until then it answers for the window's size, and what it is told
// to decode ahead is decoded meanwhile. Its first frame takes those pictures, once each, and they land
// where they would have with the same pixels.
TEST_P(PreparedRasters, PicturesDecodedBeforeTheRendererIsMadeLandWhereTheyWouldHave) {
    options.rendererAtFirstUse = true;
    SdlDisplay later(options);
    SdlRenderBackend& backend = later.SdlBackend();
    EXPECT_FALSE(backend.Opened());
    EXPECT_EQ(backend.OutputWidth(), Plain().OutputWidth());
    EXPECT_EQ(backend.OutputHeight(), Plain().OutputHeight());
    backend.DecodeAhead(requests);
    EXPECT_FALSE(backend.Opened());

    backend.BeginFrame({0, 0, 0, 1});
    ASSERT_TRUE(backend.Opened());
    EXPECT_STREQ(backend.Name(), Plain().Name());
    SdlTextureCache& cache = backend.Textures();
    EXPECT_EQ(cache.DecodedBeforeRenderer(), 5u) << "the SVG rasters, one per size bucket";
    backend.PrepareSprites(requests);
    EXPECT_EQ(cache.DecodedBeforeRenderer(), 0u);
    EXPECT_EQ(cache.DecodedAhead(), 5u) << "the one PNG is left to SpriteTexture";
    ExpectRequestsLandAsInPlain(backend);
}

// Pictures decoded before the renderer was made are for its first frame: the next one lets go of
// those not asked for. A renderer made already, or made with its window, decodes nothing ahead.
TEST_P(PreparedRasters, PicturesDecodedBeforeTheRendererAreKeptForTheFirstFrameOnly) {
    options.rendererAtFirstUse = true;
    SdlDisplay later(options);
    SdlRenderBackend& backend = later.SdlBackend();
    backend.DecodeAhead(requests);
    backend.BeginFrame({0, 0, 0, 1});
    SdlTextureCache& cache = backend.Textures();
    EXPECT_EQ(cache.DecodedBeforeRenderer(), 5u);
    cache.SpriteTexture(*requests[1].sprite, requests[1].drawnPixels);
    EXPECT_EQ(cache.DecodedBeforeRenderer(), 4u);
    EXPECT_EQ(cache.RasterCount(), 1u);
    backend.BeginFrame({0, 0, 0, 1});
    EXPECT_EQ(cache.DecodedBeforeRenderer(), 0u);

    backend.DecodeAhead(requests);
    Plain().DecodeAhead(requests);
    for (SdlRenderBackend* made : {&backend, &Plain()}) {
        made->BeginFrame({0, 0, 0, 1});
        EXPECT_EQ(made->Textures().DecodedBeforeRenderer(), 0u);
    }
}

// Pictures the cache has are not decoded again, and one new picture alone is left to SpriteTexture;
// a picture decoded for a frame that then did not ask for it is let go at the next frame.
TEST_P(PreparedRasters, OnlyMissingPicturesAreDecodedAheadAndOnlyForTheirFrame) {
    SdlTextureCache& cache = Prepared().Textures();
    for (const SpriteRequest& request : requests) cache.SpriteTexture(*request.sprite, request.drawnPixels);
    cache.Prepare(requests);
    EXPECT_EQ(cache.DecodedAhead(), 0u);

    std::vector<SpriteRequest> oneNew = requests;
    oneNew.push_back({sprites[2].get(), 400});
    cache.Prepare(oneNew);
    EXPECT_EQ(cache.DecodedAhead(), 0u);

    oneNew.push_back({sprites[1].get(), 100});
    cache.Prepare(oneNew);
    EXPECT_EQ(cache.DecodedAhead(), 2u);
    cache.NextFrame();
    EXPECT_EQ(cache.DecodedAhead(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Renderers, PreparedRasters, ::testing::Values("default", "software"), RendererName);

}  // namespace
}  // namespace platform::testing
