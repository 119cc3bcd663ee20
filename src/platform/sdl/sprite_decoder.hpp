#pragma once

#include "platform/render/alpha_coverage.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct SDL_Surface;

namespace platform {

class Sprite;

// Turns a sprite's file into a surface: an SVG rasterised at a size, a PNG decoded as it is. Many SVGs
// can be rasterised at once on worker threads, which is what a frame that meets many new pictures
// waits for. Everything a worker calls (SDL_RWFromConstMem, IMG_LoadSizedSVG_RW, which parses and
// rasterises with state of its own per call, and SDL's surface allocation, whose shared format list
// is locked) keeps no unguarded shared state. PNGs are not decoded off the main thread: SDL_image
// starts its PNG loader through global flags that are not guarded.
class SpriteDecoder {
public:
    struct FreeSurface {
        void operator()(SDL_Surface* surface) const;
    };
    using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

    struct Result {
        Surface surface;    // empty when the picture could not be decoded
        std::string error;  // then, why
        // The picture is one opaque colour throughout, and the surface a single pixel of it: stretched
        // to any size it shows what the raster of that size would.
        bool flat = false;
        // Where the picture is clear or opaque, when its job asked for it.
        std::optional<AlphaCoverage> coverage;
    };
    struct Job {
        const Sprite* sprite = nullptr;
        int longestPixels = 0;  // the SVG raster's longer side; PNGs keep their own size
        // When set, the picture's coverage is worked out with it where the picture is decoded, on the
        // worker thread that decoded it.
        AlphaCoverage (*coverage)(SDL_Surface* picture) = nullptr;
    };

    // On the calling thread.
    static Result Decode(const Sprite& sprite, int longestPixels);
    static Result Decode(const Job& job);
    // The colour of an SVG that is a single opaque rectangle filling its whole view, as 0xRRGGBB; -1
    // for any other picture.
    static long FlatColour(const Sprite& sprite);
    // Every job's result, in the jobs' order. SVG jobs are shared out over up to `threads` threads, the
    // calling one among them, largest pictures first so the longest one starts at once; PNG jobs are
    // decoded afterwards on the calling thread.
    static std::vector<Result> DecodeAll(std::span<const Job> jobs, unsigned threads);
};

}  // namespace platform
