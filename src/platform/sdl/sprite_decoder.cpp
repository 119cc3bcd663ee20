#include "platform/sdl/sprite_decoder.hpp"

#include "platform/render/sprite.hpp"
#include "platform/sdl/sdl_image_library.hpp"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <regex>
#include <thread>

namespace platform {

namespace {

struct RasterSize {
    int w = 1;
    int h = 1;
};

RasterSize SvgRasterSize(const Sprite& sprite, int longestPixels) {
    const Vec2 size = sprite.pixelSize();
    const float longest = std::max(size.x, size.y);
    const float scale = static_cast<float>(longestPixels) / longest;
    return {std::max(1, static_cast<int>(std::lround(size.x * scale))),
            std::max(1, static_cast<int>(std::lround(size.y * scale)))};
}

// Whether rasterising the w x h picture at a raster of its longer side `longestPixels` covers every
// pixel whole, computed in the rasteriser's own single-precision steps: an edge that ends inside a pixel
// leaves that row or column part transparent.
bool CoversEveryPixel(float w, float h, RasterSize raster) {
    const float scale = std::min(static_cast<float>(raster.w) / w, static_cast<float>(raster.h) / h);
    const float covered[2] = {w * scale, h * scale};
    return covered[0] == std::ceil(covered[0]) && covered[1] == std::ceil(covered[1]);
}

// One pixel of the colour, as the rasteriser draws an opaque fill that covers it whole.
SpriteDecoder::Result FlatPicture(long colour) {
    SpriteDecoder::Result result;
    result.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32));
    if (!result.surface) {
        result.error = SDL_GetError();
        return result;
    }
    const SDL_Surface* s = result.surface.get();
    const Uint32 pixel = SDL_MapRGBA(s->format, static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8),
                                     static_cast<Uint8>(colour), 255);
    SDL_FillRect(result.surface.get(), nullptr, pixel);
    result.flat = true;
    return result;
}

// The SVG jobs, largest raster first: with a few threads, the one picture that takes longest starts
// at once instead of after the small ones.
std::vector<std::size_t> SvgJobsLargestFirst(std::span<const SpriteDecoder::Job> jobs) {
    std::vector<std::size_t> order;
    std::vector<long long> area(jobs.size(), 0);
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (jobs[i].sprite->format() != Sprite::Format::Svg) continue;
        const RasterSize size = SvgRasterSize(*jobs[i].sprite, jobs[i].longestPixels);
        area[i] = static_cast<long long>(size.w) * size.h;
        order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&area](std::size_t a, std::size_t b) { return area[a] > area[b]; });
    return order;
}

}  // namespace

void SpriteDecoder::FreeSurface::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

long SpriteDecoder::FlatColour(const Sprite& sprite) {
    // Only the plainest form is recognised: anything else (a stroke, an opacity, a transform, a second
    // shape, a rectangle short of the view) may put more than one colour in some pixel.
    static const std::regex kOneRectangle(
        R"re(\s*<svg xmlns="http://www\.w3\.org/2000/svg" width="(\d+)" height="(\d+)" viewBox="0 0 (\d+) (\d+)">\s*)re"
        R"re(<rect x="0" y="0" width="(\d+)" height="(\d+)" fill="#([0-9A-Fa-f]{6})"/>\s*</svg>\s*)re");
    constexpr std::size_t kLongestForm = 400;
    const std::string& bytes = sprite.Bytes();
    std::smatch m;
    if (sprite.format() != Sprite::Format::Svg || bytes.size() > kLongestForm || !std::regex_match(bytes, m, kOneRectangle))
        return -1;
    const bool fills = m[1] == m[3] && m[3] == m[5] && m[2] == m[4] && m[4] == m[6];
    return fills ? std::stol(m[7].str(), nullptr, 16) : -1;
}

SpriteDecoder::Result SpriteDecoder::Decode(const Sprite& sprite, int longestPixels) {
    if (const long colour = FlatColour(sprite); colour >= 0) {
        const Vec2 size = sprite.pixelSize();
        if (CoversEveryPixel(size.x, size.y, SvgRasterSize(sprite, longestPixels))) return FlatPicture(colour);
    }
    const std::string& bytes = sprite.Bytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = nullptr;
    if (rw && sprite.format() == Sprite::Format::Png) {
        surface = SdlImageLibrary::Get().LoadRW(rw, 1);
    } else if (rw) {
        const RasterSize size = SvgRasterSize(sprite, longestPixels);
        surface = SdlImageLibrary::Get().LoadSizedSvgRW(rw, size.w, size.h);
        SDL_RWclose(rw);
    }
    Result result;
    result.surface.reset(surface);
    // SDL keeps its error message per thread: it is read here, on the thread that failed.
    if (!surface) result.error = SDL_GetError();
    return result;
}

SpriteDecoder::Result SpriteDecoder::Decode(const Job& job) {
    Result result = Decode(*job.sprite, job.longestPixels);
    if (job.coverage && result.surface) result.coverage = job.coverage(result.surface.get());
    return result;
}

std::vector<SpriteDecoder::Result> SpriteDecoder::DecodeAll(std::span<const Job> jobs, unsigned threads) {
    std::vector<Result> results(jobs.size());
    const std::vector<std::size_t> svgs = SvgJobsLargestFirst(jobs);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < svgs.size(); i = next++) {
            results[svgs[i]] = Decode(jobs[svgs[i]]);
        }
    };
#if defined(__EMSCRIPTEN__)
    threads = 1;  // a page has no other threads
#endif
    // Threads at work, this one included.
    const std::size_t sharing = std::min<std::size_t>(std::max(threads, 1u), svgs.size());
    std::vector<std::thread> workers;
    for (std::size_t i = 1; i < sharing; ++i) workers.emplace_back(work);
    work();
    for (std::thread& worker : workers) worker.join();
    for (std::size_t i = 0; i < jobs.size(); ++i)
        if (jobs[i].sprite->format() != Sprite::Format::Svg) results[i] = Decode(jobs[i]);
    return results;
}

}  // namespace platform
