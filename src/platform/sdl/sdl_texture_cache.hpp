#pragma once

#include "platform/render/texture_id.hpp"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace platform {

class Sprite;

// The renderer's textures by id, and the sprite rasters keyed by sprite and size bucket. Sprite
// rasters nobody drew for a while are dropped; they are made again if drawn again.
class SdlTextureCache {
public:
    explicit SdlTextureCache(SDL_Renderer* renderer) : renderer(renderer) {}
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    // Takes ownership of the texture.
    TextureId Add(SDL_Texture* texture);
    // A texture copied from the surface (the caller keeps the surface); kNoTexture on failure.
    TextureId AddSurface(SDL_Surface* surface);
    void Remove(TextureId id);
    SDL_Texture* Get(TextureId id) const;

    TextureId SpriteTexture(const Sprite& sprite, float drawnPixels);
    // The raster size, on the longer side, used for an SVG drawn `drawnPixels` pixels long: a few
    // steps per octave, never below the drawn size, so a sprite stays sharp while it grows and shrinks.
    static int BucketPixels(float drawnPixels);

    // Marks the start of a frame for the dropping of unused rasters.
    void NextFrame();
    std::size_t Count() const { return textures.size(); }
    // How many sprite rasters were made so far (SVG rasterisations and PNG decodes).
    std::uint64_t RasterCount() const { return rasters; }

private:
    struct SpriteEntry {
        TextureId id = kNoTexture;  // kNoTexture: the picture could not be decoded
        std::uint64_t lastUsed = 0;
    };
    TextureId MakeSpriteTexture(const Sprite& sprite, int longestPixels);

    SDL_Renderer* renderer;
    std::unordered_map<TextureId, SDL_Texture*> textures;
    std::map<std::pair<std::uint64_t, int>, SpriteEntry> sprites;
    TextureId nextId = 1;
    std::uint64_t frame = 0;
    std::uint64_t rasters = 0;
};

}  // namespace platform
