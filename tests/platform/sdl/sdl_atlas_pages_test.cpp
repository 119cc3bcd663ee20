#include "atlas_pictures.hpp"
#include "pixel_fixture.hpp"

#include "platform/sdl/sdl_render_backend.hpp"
#include "platform/sdl/sdl_texture_cache.hpp"

#include <SDL2/SDL.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform::testing {
namespace sdl_atlas_pages_test {

class AtlasPages : public ::testing::TestWithParam<std::string> {
protected:
    DisplayOptions options = HeadlessOptions(GetParam());
};

// Pictures as large as a page takes, more than all its pages hold: those that find no room get a texture
// of their own and show the same texels as they do from a page.
TEST_P(AtlasPages, APictureThatFindsNoPageGetsATextureOfItsOwnWithTheSamePixels) {
    SdlDisplay display(options);
    auto& backend = static_cast<SdlRenderBackend&>(display.Backend());
    SdlTextureCache& cache = backend.Textures();
    constexpr int kSide = SdlTextureCache::kAtlasMaxPicture;
    const int perPage = (SdlTextureCache::kAtlasSize / kSide) * (SdlTextureCache::kAtlasSize / kSide);
    const int count = SdlTextureCache::kMaxAtlasPages * perPage + 3;
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::vector<TextureRegion> regions;
    for (int i = 0; i < count; ++i) {
        sprites.push_back(Sprite::FromBytes(RingSvg(kSide, i % 2 ? "#FF3D57" : "#2F7440"), "sprites/ring" + std::to_string(i) + ".svg"));
        regions.push_back(cache.SpriteTexture(*sprites.back(), kSide - 8));
        ASSERT_NE(regions.back().texture, kNoTexture) << "picture " << i;
    }
    EXPECT_EQ(cache.AtlasPages(), SdlTextureCache::kMaxAtlasPages);

    std::set<TextureId> pages;
    for (const TextureRegion& r : regions)
        if (r.uv.u0 > 0 || r.uv.v0 > 0 || r.uv.u1 < 1 || r.uv.v1 < 1) pages.insert(r.texture);
    EXPECT_EQ(pages.size(), static_cast<std::size_t>(SdlTextureCache::kMaxAtlasPages));
    const TextureRegion& last = regions.back();
    EXPECT_FALSE(pages.contains(last.texture));
    EXPECT_EQ(last.uv.u0, 0);
    EXPECT_EQ(last.uv.v0, 0);
    EXPECT_EQ(last.uv.u1, 1);
    EXPECT_EQ(last.uv.v1, 1);

    // The same picture in a cache with room: its page's texels are those of the texture of its own.
    SdlDisplay roomy(options);
    auto& roomyBackend = static_cast<SdlRenderBackend&>(roomy.Backend());
    const TextureRegion inPage = roomyBackend.Textures().SpriteTexture(*sprites.back(), kSide - 8);
    ASSERT_NE(inPage.uv.u1, 1);
    EXPECT_EQ(ShownRegion(backend, last), ShownRegion(roomyBackend, inPage));
}

INSTANTIATE_TEST_SUITE_P(Renderers, AtlasPages, ::testing::Values("default", "software"), RendererName);

}  // namespace sdl_atlas_pages_test
}  // namespace platform::testing
