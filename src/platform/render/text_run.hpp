#pragma once

#include "platform/render/texture_id.hpp"

#include <string>

namespace platform {

// One line of text rasterised with one font at one pixel size. The glyphs are white, with their
// coverage in alpha: a quad colours them through its vertex colours (two colours top and bottom
// make a vertical gradient). Shared and cached by the rasteriser; the texture lives as long as the run.
// A run's outline is a run too: its picture reaches `margin` pixels past the glyphs' on every side.
struct TextRun {
    std::string text;      // UTF-8
    std::string fontPath;  // the font file actually used
    int pixelSize = 0;     // the font size asked for, in pixels
    int width = 0;         // the run's picture, in pixels
    int height = 0;
    int ascent = 0;        // pixels from the top of the picture to the baseline
    TextureId texture = kNoTexture;  // kNoTexture for an empty string
    int margin = 0;        // pixels between the picture's edges and the run's glyph picture
};

}  // namespace platform
