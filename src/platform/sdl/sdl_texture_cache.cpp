#include "platform/sdl/sdl_texture_cache.hpp"

#include "platform/core/log.hpp"
#include "platform/render/sprite.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

namespace {
constexpr int kStepsPerOctave = 4;
constexpr float kMinRasterPixels = 4;
constexpr float kMaxRasterPixels = 4096;
// A raster not drawn for this many frames is dropped; the sweep runs every kSweepEvery frames.
constexpr std::uint64_t kUnusedFrames = 300;
constexpr std::uint64_t kSweepEvery = 60;

SDL_Surface* Decode(const Sprite& sprite, int longestPixels) {
    const std::string& bytes = sprite.Bytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    if (sprite.format() == Sprite::Format::Png) return IMG_Load_RW(rw, 1);
    Vec2 size = sprite.pixelSize();
    float longest = std::max(size.x, size.y);
    int w = std::max(1, static_cast<int>(std::lround(size.x / longest * static_cast<float>(longestPixels))));
    int h = std::max(1, static_cast<int>(std::lround(size.y / longest * static_cast<float>(longestPixels))));
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return surface;
}
}  // namespace

SdlTextureCache::~SdlTextureCache() {
    for (auto& [id, texture] : textures) SDL_DestroyTexture(texture);
}

TextureId SdlTextureCache::Add(SDL_Texture* texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    TextureId id = nextId++;
    textures[id] = texture;
    return id;
}

TextureId SdlTextureCache::AddSurface(SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!texture) {
        Log::Error(std::string("cannot make a texture: ") + SDL_GetError());
        return kNoTexture;
    }
    return Add(texture);
}

void SdlTextureCache::Remove(TextureId id) {
    auto it = textures.find(id);
    if (it == textures.end()) return;
    SDL_DestroyTexture(it->second);
    textures.erase(it);
}

SDL_Texture* SdlTextureCache::Get(TextureId id) const {
    auto it = textures.find(id);
    return it == textures.end() ? nullptr : it->second;
}

int SdlTextureCache::BucketPixels(float drawnPixels) {
    float clamped = std::clamp(drawnPixels, kMinRasterPixels, kMaxRasterPixels);
    float step = std::ceil(std::log2(clamped) * kStepsPerOctave - 1e-4f);
    return static_cast<int>(std::ceil(std::exp2(step / kStepsPerOctave) - 1e-3f));
}

TextureId SdlTextureCache::SpriteTexture(const Sprite& sprite, float drawnPixels) {
    int bucket = sprite.format() == Sprite::Format::Svg ? BucketPixels(drawnPixels) : 0;
    auto key = std::make_pair(sprite.Id(), bucket);
    auto it = sprites.find(key);
    if (it == sprites.end()) it = sprites.emplace(key, SpriteEntry{MakeSpriteTexture(sprite, bucket), 0}).first;
    it->second.lastUsed = frame;
    return it->second.id;
}

TextureId SdlTextureCache::MakeSpriteTexture(const Sprite& sprite, int longestPixels) {
    ++rasters;
    SDL_Surface* surface = Decode(sprite, longestPixels);
    if (!surface) {
        Log::Error("Sprite " + sprite.AssetPath() + ": cannot decode the picture: " + IMG_GetError());
        return kNoTexture;
    }
    TextureId id = AddSurface(surface);
    SDL_FreeSurface(surface);
    return id;
}

void SdlTextureCache::NextFrame() {
    ++frame;
    if (frame % kSweepEvery != 0) return;
    for (auto it = sprites.begin(); it != sprites.end();) {
        SpriteEntry& e = it->second;
        // Failed decodes stay, so that a broken picture is reported once.
        if (e.id == kNoTexture || e.lastUsed + kUnusedFrames > frame) {
            ++it;
            continue;
        }
        Remove(e.id);
        it = sprites.erase(it);
    }
}

}  // namespace platform
