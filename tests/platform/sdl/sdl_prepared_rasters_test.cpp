#include "pixel_fixture.hpp"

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

std::string RingSvg(int side, const char* ring) {
    const std::string s = std::to_string(side), half = std::to_string(side / 2);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + s + "\" height=\"" + s + "\" viewBox=\"0 0 " + s +
           " " + s + "\"><circle cx=\"" + half + "\" cy=\"" + half + "\" r=\"" + std::to_string(side / 3) +
           "\" fill=\"none\" stroke=\"" + ring + "\" stroke-width=\"" + std::to_string(side / 10) + "\"/></svg>";
}

// A texture region as the renderer shows it, copied pixel for pixel to the top-left corner.
std::vector<Uint8> ShownRegion(SdlRenderBackend& backend, const TextureRegion& region) {
    SDL_Renderer* renderer = backend.Handle();
    SDL_Texture* texture = backend.Textures().Get(region.texture);
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    const SDL_Rect from{static_cast<int>(std::lround(region.uv.u0 * w)), static_cast<int>(std::lround(region.uv.v0 * h)),
                        static_cast<int>(std::lround((region.uv.u1 - region.uv.u0) * w)),
                        static_cast<int>(std::lround((region.uv.v1 - region.uv.v0) * h))};
    const SDL_Rect to{0, 0, from.w, from.h};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, &from, &to);
    std::vector<Uint8> pixels(static_cast<std::size_t>(from.w) * from.h * 4);
    SDL_RenderReadPixels(renderer, &to, SDL_PIXELFORMAT_RGBA32, pixels.data(), from.w * 4);
    return pixels;
}

// Two headless renderers of the kind the parameter names: one cache is told the frame's sprites
// first, the other only asked for them.
class PreparedRasters : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        setenv("LANG", "en_US.UTF-8", 1);
        DisplayOptions options;
        options.headless = true;
        options.renderer = GetParam() == "default" ? "" : GetParam();
        plainDisplay = std::make_unique<SdlDisplay>(options);
        preparedDisplay = std::make_unique<SdlDisplay>(options);
        sprites = {
            Sprite::FromBytes(RingSvg(64, "#FF3D57"), "sprites/ring.svg"),
            Sprite::FromBytes(SolidSvg(2048, 628, "#4FA3E0"), "sprites/sky.svg"),
            Sprite::FromBytes(RingSvg(100, "#2F7440"), "sprites/other_ring.svg"),
            Sprite::FromBytes(BrokenPng(), "sprites/broken.png"),
        };
        // The first ring at two sizes, asked twice at one of them; the large one gets a texture of its own.
        requests = {{sprites[0].get(), 60}, {sprites[1].get(), 1900}, {sprites[2].get(), 90},
                    {sprites[0].get(), 200}, {sprites[3].get(), 4},   {sprites[0].get(), 61}};
    }

    SdlRenderBackend& Plain() { return static_cast<SdlRenderBackend&>(plainDisplay->Backend()); }
    SdlRenderBackend& Prepared() { return static_cast<SdlRenderBackend&>(preparedDisplay->Backend()); }

    std::unique_ptr<SdlDisplay> plainDisplay;
    std::unique_ptr<SdlDisplay> preparedDisplay;
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::vector<SpriteRequest> requests;
};

// Decoded ahead, every picture is made once, into the same texture at the same place with the same
// pixels as when each is decoded where it is asked for.
TEST_P(PreparedRasters, PicturesDecodedAheadLandWhereTheyWouldHaveWithTheSamePixels) {
    SdlTextureCache& prepared = Prepared().Textures();
    SdlTextureCache& plain = Plain().Textures();
    prepared.Prepare(requests);
    EXPECT_EQ(prepared.DecodedAhead(), 5u);
    EXPECT_EQ(prepared.RasterCount(), 0u) << "textures are made when asked for, in the asking order";

    for (const SpriteRequest& request : requests) {
        SCOPED_TRACE(request.sprite->AssetPath() + " drawn " + std::to_string(request.drawnPixels));
        const TextureRegion got = prepared.SpriteTexture(*request.sprite, request.drawnPixels);
        const TextureRegion expected = plain.SpriteTexture(*request.sprite, request.drawnPixels);
        EXPECT_EQ(got.texture, expected.texture);
        EXPECT_EQ(got.uv.u0, expected.uv.u0);
        EXPECT_EQ(got.uv.v0, expected.uv.v0);
        EXPECT_EQ(got.uv.u1, expected.uv.u1);
        EXPECT_EQ(got.uv.v1, expected.uv.v1);
        if (expected.texture == kNoTexture) continue;
        EXPECT_EQ(ShownRegion(Prepared(), got), ShownRegion(Plain(), expected));
    }
    EXPECT_EQ(prepared.DecodedAhead(), 0u);
    EXPECT_EQ(prepared.RasterCount(), plain.RasterCount());
    EXPECT_EQ(prepared.AtlasPages(), plain.AtlasPages());
    EXPECT_EQ(prepared.Count(), plain.Count());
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
