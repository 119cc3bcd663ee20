#include "platform/sdl/sdl_texture_cache.hpp"

#include "platform/core/log.hpp"
#include "platform/render/sprite.hpp"
#include "platform/sdl/sprite_decode_batch.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <thread>

namespace platform {

namespace {
constexpr int kStepsPerOctave = 4;
constexpr float kMinRasterPixels = 4;
constexpr float kMaxRasterPixels = 4096;
// Edge pixels repeated around each atlas picture, so filtering never reads a neighbour.
constexpr int kPadding = 2;
// A raster not drawn for this many frames is dropped; the sweep runs every kRasterSweepEvery frames.
constexpr std::uint64_t kRasterUnusedFrames = 300;
constexpr std::uint64_t kRasterSweepEvery = 60;
// Where ARGB8888 keeps a texel's alpha.
constexpr int kArgbAlphaShift = 24;

// The alpha byte of the first texel of a 32-bit surface whose alpha holds the `shift` bits of a texel.
const std::uint8_t* FirstAlpha(SDL_Surface* surface, int shift) {
    const int alphaByte = SDL_BYTEORDER == SDL_LIL_ENDIAN ? shift / 8 : 3 - shift / 8;
    return static_cast<const std::uint8_t*>(surface->pixels) + alphaByte;
}

// The alpha of a surface's texels, as the texture made from it holds them.
AlphaCoverage CoverageOf(SDL_Surface* surface) {
    const SDL_PixelFormat* format = surface->format;
    if (format->Amask == 0) return AlphaCoverage::Opaque(surface->w, surface->h);
    const bool byteAlpha = format->BytesPerPixel == 4 && format->Ashift % 8 == 0 && format->Amask >> format->Ashift == 0xFF;
    SDL_Surface* readable = byteAlpha ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!readable) return AlphaCoverage(nullptr, 0, 0, 4, 0);
    SDL_LockSurface(readable);
    AlphaCoverage coverage(FirstAlpha(readable, readable == surface ? format->Ashift : kArgbAlphaShift), readable->w, readable->h, 4,
                           readable->pitch);
    SDL_UnlockSurface(readable);
    if (readable != surface) SDL_FreeSurface(readable);
    return coverage;
}

// The picture in ARGB8888 with its edge pixels repeated around it: kPadding times on the left and top,
// and on the right and bottom at least as often, until its size is a whole number of coverage cells.
// Pictures of such sizes are packed at whole cells, so no cell of a page's coverage holds two of them.
SDL_Surface* Padded(SDL_Surface* picture) {
    SDL_Surface* src = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!src) return nullptr;
    const int w = src->w, h = src->h;
    auto wholeCells = [](int texels) { return (texels + AlphaCoverage::kCell - 1) / AlphaCoverage::kCell * AlphaCoverage::kCell; };
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, wholeCells(w + 2 * kPadding), wholeCells(h + 2 * kPadding), 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    if (out) {
        for (int y = 0; y < out->h; ++y) {
            int sy = std::clamp(y - kPadding, 0, h - 1);
            auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
            auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
            for (int x = 0; x < out->w; ++x) to[x] = from[std::clamp(x - kPadding, 0, w - 1)];
        }
    }
    SDL_FreeSurface(src);
    return out;
}
}  // namespace

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer, std::unique_ptr<SpriteDecodeBatch> ahead)
    : renderer(renderer), ahead(std::move(ahead)) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0)
        atlasSize = std::min({atlasSize, info.max_texture_width, info.max_texture_height});
}

SdlTextureCache::~SdlTextureCache() {
    for (auto& [id, texture] : textures) SDL_DestroyTexture(texture);
}

TextureId SdlTextureCache::Add(SDL_Texture* texture) {
    ++changes;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    TextureId id = nextId++;
    textures[id] = texture;
    return id;
}

TextureId SdlTextureCache::AddSurface(SDL_Surface* surface, std::optional<AlphaCoverage> coverage) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!texture) {
        Log::Error(std::string("cannot make a texture: ") + SDL_GetError());
        return kNoTexture;
    }
    const TextureId id = Add(texture);
    coverages.emplace(id, coverage ? std::move(*coverage) : CoverageOf(surface));
    return id;
}

void SdlTextureCache::Remove(TextureId id) {
    auto it = textures.find(id);
    if (it == textures.end()) return;
    ++changes;
    SDL_DestroyTexture(it->second);
    textures.erase(it);
    coverages.erase(id);
}

SDL_Texture* SdlTextureCache::Get(TextureId id) const {
    auto it = textures.find(id);
    return it == textures.end() ? nullptr : it->second;
}

const AlphaCoverage* SdlTextureCache::Coverage(TextureId id) const {
    auto it = coverages.find(id);
    return it == coverages.end() ? nullptr : &it->second;
}

int SdlTextureCache::BucketPixels(float drawnPixels) {
    float clamped = std::clamp(drawnPixels, kMinRasterPixels, kMaxRasterPixels);
    float step = std::ceil(std::log2(clamped) * kStepsPerOctave - 1e-4f);
    return static_cast<int>(std::ceil(std::exp2(step / kStepsPerOctave) - 1e-3f));
}

SdlTextureCache::Key SdlTextureCache::KeyOf(const Sprite& sprite, float drawnPixels) {
    return {sprite.Id(), sprite.format() == Sprite::Format::Svg ? BucketPixels(drawnPixels) : 0};
}

TextureRegion SdlTextureCache::SpriteTexture(const Sprite& sprite, float drawnPixels) {
    const Key key = KeyOf(sprite, drawnPixels);
    auto it = sprites.find(key);
    if (it == sprites.end()) it = sprites.emplace(key, MakeSpriteEntry(sprite, key.second)).first;
    it->second.lastUsed = frame;
    return it->second.region;
}

std::vector<SpriteDecoder::Job> SdlTextureCache::JobsFor(std::span<const SpriteRequest> requests) {
    std::set<Key> wanted;
    std::vector<SpriteDecoder::Job> jobs;
    for (const SpriteRequest& request : requests) {
        const Key key = KeyOf(*request.sprite, request.drawnPixels);
        // An SVG raster's longer side is its bucket; PNGs keep their size, known once decoded.
        const bool ownTexture = key.second > kAtlasMaxPicture;
        if (wanted.insert(key).second) jobs.push_back({request.sprite, key.second, ownTexture ? &CoverageOf : nullptr});
    }
    return jobs;
}

std::size_t SdlTextureCache::DecodedBeforeRenderer() const { return ahead ? ahead->Pending() : 0; }

void SdlTextureCache::Prepare(std::span<const SpriteRequest> requests) {
    std::vector<SpriteDecoder::Job> jobs;
    for (const SpriteDecoder::Job& job : JobsFor(requests)) {
        const Key key{job.sprite->Id(), job.longestPixels};
        if (sprites.contains(key) || decoded.contains(key)) continue;
        if (auto early = ahead ? ahead->Take(key.first, key.second) : std::nullopt)
            decoded.emplace(key, std::move(*early));
        else
            jobs.push_back(job);
    }
    // One picture alone is decoded where it is asked for: threads would only add their start.
    if (jobs.size() < 2) return;
    std::vector<SpriteDecoder::Result> results = SpriteDecoder::DecodeAll(jobs, std::thread::hardware_concurrency());
    for (std::size_t i = 0; i < jobs.size(); ++i)
        decoded.emplace(Key{jobs[i].sprite->Id(), jobs[i].longestPixels}, std::move(results[i]));
}

SpriteDecoder::Result SdlTextureCache::TakeDecoded(const Sprite& sprite, int longestPixels) {
    auto it = decoded.find({sprite.Id(), longestPixels});
    if (it == decoded.end()) {
        if (auto early = ahead ? ahead->Take(sprite.Id(), longestPixels) : std::nullopt) return std::move(*early);
        return SpriteDecoder::Decode(sprite, longestPixels);
    }
    SpriteDecoder::Result result = std::move(it->second);
    decoded.erase(it);
    return result;
}

SdlTextureCache::SpriteEntry SdlTextureCache::MakeSpriteEntry(const Sprite& sprite, int longestPixels) {
    ++rasters;
    SpriteDecoder::Result decodedPicture = TakeDecoded(sprite, longestPixels);
    SDL_Surface* surface = decodedPicture.surface.get();
    if (!surface) {
        Log::Error("Sprite " + sprite.AssetPath() + ": cannot decode the picture: " + decodedPicture.error);
        return {};
    }
    SpriteEntry entry;
    // A flat picture's one pixel stands for a raster of any size; on a texture of its own it is
    // stretched with nothing around it.
    if (!decodedPicture.flat && std::max(surface->w, surface->h) <= kAtlasMaxPicture) entry = PutInAtlas(surface);
    if (entry.region.texture == kNoTexture) entry.region.texture = AddSurface(surface, std::move(decodedPicture.coverage));
    return entry;
}

SdlTextureCache::SpriteEntry SdlTextureCache::PutInAtlas(SDL_Surface* picture) {
    SDL_Surface* padded = Padded(picture);
    if (!padded) return {};
    ShelfPacker::Spot spot{};
    const int page = PageWithRoom(padded->w, padded->h, spot);
    SpriteEntry entry;
    if (page >= 0 && UploadToPage(pages[page].texture, {spot.x, spot.y, padded->w, padded->h}, padded)) {
        const float size = static_cast<float>(atlasSize);
        entry.page = page;
        entry.region.texture = pages[page].texture;
        entry.region.uv = {static_cast<float>(spot.x + kPadding) / size, static_cast<float>(spot.y + kPadding) / size,
                           static_cast<float>(spot.x + kPadding + picture->w) / size,
                           static_cast<float>(spot.y + kPadding + picture->h) / size};
        ++pages[page].live;
    }
    SDL_FreeSurface(padded);
    return entry;
}

// Fills the rectangle of an atlas page with the ARGB8888 surface, and the page's coverage with its alpha.
bool SdlTextureCache::UploadToPage(TextureId page, const SDL_Rect& rect, SDL_Surface* pixels) {
    ++changes;
    AlphaCoverage& coverage = coverages.at(page);
    if (SDL_UpdateTexture(Get(page), &rect, pixels->pixels, pixels->pitch) != 0) {
        // What a failed upload left there is not known.
        coverage.Forget(rect.x, rect.y, rect.w, rect.h);
        return false;
    }
    coverage.Paint(FirstAlpha(pixels, kArgbAlphaShift), rect.x, rect.y, rect.w, rect.h, 4, pixels->pitch);
    return true;
}

// A page with room for a w x h picture: an existing one or a new one; -1 when every page is taken
// (the picture then gets a texture of its own). Pages are emptied only when none of their pictures is
// in use any more, never in the middle of a frame whose draws may still read them.
int SdlTextureCache::PageWithRoom(int w, int h, ShelfPacker::Spot& spot) {
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (auto s = pages[i].packer.Place(w, h)) {
            spot = *s;
            return static_cast<int>(i);
        }
    if (pages.size() >= kMaxAtlasPages) return -1;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, atlasSize, atlasSize);
    if (!texture) return -1;
    pages.push_back({Add(texture), ShelfPacker(atlasSize, atlasSize), 0});
    // Made without pixels: known only where pictures are put.
    coverages.emplace(pages.back().texture, AlphaCoverage::Unknown(atlasSize, atlasSize));
    auto s = pages.back().packer.Place(w, h);
    if (!s) return -1;
    spot = *s;
    return static_cast<int>(pages.size()) - 1;
}

void SdlTextureCache::DropEntry(const SpriteEntry& entry) {
    if (entry.page < 0) {
        Remove(entry.region.texture);
        return;
    }
    Page& page = pages[entry.page];
    if (--page.live == 0) page.packer.Reset();
}

void SdlTextureCache::NextFrame() {
    ++frame;
    // Pictures decoded for a frame that did not ask for them after all; those decoded before the
    // renderer was made are for the first frame, which this call starts.
    decoded.clear();
    if (ahead && ++framesWithAhead > 1) ahead.reset();
    if (frame % kRasterSweepEvery != 0) return;
    for (auto it = sprites.begin(); it != sprites.end();) {
        SpriteEntry& e = it->second;
        // Failed decodes stay, so that a broken picture is reported once.
        if (e.region.texture == kNoTexture || e.lastUsed + kRasterUnusedFrames > frame) {
            ++it;
            continue;
        }
        DropEntry(e);
        it = sprites.erase(it);
    }
}

}  // namespace platform
