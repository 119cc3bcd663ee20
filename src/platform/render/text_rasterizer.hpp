#pragma once

#include "platform/core/vec2.hpp"
#include "platform/render/text_run.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Line metrics of a font at a pixel size.
struct FontMetrics {
    int ascent = 0;    // pixels above the baseline
    int descent = 0;   // pixels below the baseline (positive)
    int lineSkip = 0;  // recommended distance between the baselines of two lines
};

// Turns UTF-8 strings into textures. Runs are cached by (font, size, text): asking twice for the same
// run in a frame, or on consecutive frames, returns the same TextRun and rasterises once. A run that
// nobody holds and nobody asked for during a few frames is dropped.
//
// `fontPath` is a font file (absolute, or relative to the working directory); empty means the default
// font. A font that cannot be opened falls back to the default font with one log line per path.
// The string is one line: callers split and lay out lines themselves with Metrics().lineSkip.
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;

    virtual std::shared_ptr<const TextRun> Rasterize(const std::string& fontPath, int pixelSize,
                                                     std::string_view utf8) = 0;
    // The outline around that run, `widthPixels` wide (see OutlineMask), white with its coverage in
    // alpha, to be drawn in the outline's colour under the run. Made once per run and width, it is
    // cached with the run and dropped with it.
    virtual std::shared_ptr<const TextRun> RasterizeOutline(const std::string& fontPath, int pixelSize,
                                                            std::string_view utf8, float widthPixels) = 0;
    // The run's size in pixels, without making a texture.
    virtual Vec2 Measure(const std::string& fontPath, int pixelSize, std::string_view utf8) = 0;
    virtual FontMetrics Metrics(const std::string& fontPath, int pixelSize) = 0;

    virtual const std::string& DefaultFontPath() const = 0;
    virtual void SetDefaultFontPath(std::string path) = 0;
};

}  // namespace platform
