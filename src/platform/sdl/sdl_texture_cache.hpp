#pragma once

#include "platform/render/alpha_coverage.hpp"
#include "platform/render/render_backend.hpp"
#include "platform/render/texture_region.hpp"
#include "platform/sdl/shelf_packer.hpp"
#include "platform/sdl/sprite_decoder.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace platform {

class Sprite;
class SpriteDecodeBatch;

// The renderer's textures by id, and the sprite rasters keyed by sprite and size bucket. Small rasters
// share atlas pages, so that a screen of sprites is a few draw calls; large ones (backgrounds) get a
// texture each. Rasters nobody drew for a while are dropped; they are made again if drawn again.
class SdlTextureCache {
public:
    // A page holds the menu's pictures, and the stage's take one or two. A driver makes a page's 4 MB
    // when it is first needed (a software one zero-fills them in that frame); a 2048 page would be
    // 16 MB, two thirds of it empty. Sixteen pages (64 MB) hold as many pictures as four of 2048.
    static constexpr int kAtlasSize = 1024;
    static constexpr int kAtlasMaxPicture = 256;  // longer side, in pixels
    static constexpr int kMaxAtlasPages = 16;

    // `ahead`: pictures decoded while the renderer was being made, taken by the first frame that asks
    // for them and let go after it.
    explicit SdlTextureCache(SDL_Renderer* renderer, std::unique_ptr<SpriteDecodeBatch> ahead = nullptr);
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    // Takes ownership of the texture.
    TextureId Add(SDL_Texture* texture);
    // A texture copied from the surface (the caller keeps the surface); kNoTexture on failure.
    // `coverage`, when known already, is the surface's.
    TextureId AddSurface(SDL_Surface* surface, std::optional<AlphaCoverage> coverage = std::nullopt);
    void Remove(TextureId id);
    SDL_Texture* Get(TextureId id) const;
    // Where the picture of a texture made from a surface, or of an atlas page as far as pictures were
    // put in it, is transparent or opaque; null for others (render targets).
    const AlphaCoverage* Coverage(TextureId id) const;

    TextureRegion SpriteTexture(const Sprite& sprite, float drawnPixels);
    // Decodes, all at once on worker threads, the pictures of the requests that have no raster yet, for
    // the SpriteTexture calls that follow in this frame. Those still make the textures one by one, in
    // their own order, so every picture lands where it would have without this.
    void Prepare(std::span<const SpriteRequest> requests);
    // The decode jobs of the requests, one per raster they need; those of pictures that get a texture
    // of their own work out its coverage too.
    static std::vector<SpriteDecoder::Job> JobsFor(std::span<const SpriteRequest> requests);
    // The raster size, on the longer side, used for an SVG drawn `drawnPixels` pixels long: a few
    // steps per octave, never below the drawn size, so a sprite stays sharp while it grows and shrinks.
    static int BucketPixels(float drawnPixels);

    // Marks the start of a frame for the dropping of unused rasters.
    void NextFrame();
    std::size_t Count() const { return textures.size(); }
    // How many sprite rasters were made so far (SVG rasterisations and PNG decodes).
    std::uint64_t RasterCount() const { return rasters; }
    // Pictures that Prepare decoded and no SpriteTexture call has made into a texture yet.
    std::size_t DecodedAhead() const { return decoded.size(); }
    // Pictures decoded before the renderer was made that no frame has taken yet.
    std::size_t DecodedBeforeRenderer() const;
    int AtlasPages() const { return static_cast<int>(pages.size()); }
    // Counts every texture made, filled or dropped: a picture drawn from the textures is out of date
    // when this has moved since.
    std::uint64_t Changes() const { return changes; }

private:
    using Key = std::pair<std::uint64_t, int>;
    struct SpriteEntry {
        TextureRegion region;  // no texture: the picture could not be decoded
        int page = -1;         // the atlas page, or -1 for a texture of its own
        std::uint64_t lastUsed = 0;
    };
    struct Page {
        TextureId texture;
        ShelfPacker packer;
        int live = 0;
    };
    static Key KeyOf(const Sprite& sprite, float drawnPixels);
    SpriteEntry MakeSpriteEntry(const Sprite& sprite, int longestPixels);
    SpriteDecoder::Result TakeDecoded(const Sprite& sprite, int longestPixels);
    SpriteEntry PutInAtlas(SDL_Surface* picture);
    bool UploadToPage(TextureId page, const SDL_Rect& rect, SDL_Surface* pixels);
    int PageWithRoom(int w, int h, ShelfPacker::Spot& spot);
    void DropEntry(const SpriteEntry& entry);

    SDL_Renderer* renderer;
    int atlasSize = kAtlasSize;
    std::unordered_map<TextureId, SDL_Texture*> textures;
    std::unordered_map<TextureId, AlphaCoverage> coverages;
    std::map<Key, SpriteEntry> sprites;
    std::map<Key, SpriteDecoder::Result> decoded;  // by Prepare, not yet made into textures
    std::unique_ptr<SpriteDecodeBatch> ahead;
    int framesWithAhead = 0;
    std::vector<Page> pages;
    TextureId nextId = 1;
    std::uint64_t frame = 0;
    std::uint64_t rasters = 0;
    std::uint64_t changes = 0;
};

}  // namespace platform
