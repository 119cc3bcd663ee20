#pragma once

#include "platform/core/color.hpp"
#include "platform/core/vec2.hpp"
#include "platform/render/draw_list.hpp"

#include <array>

namespace platform {

class Sprite;

// A quad of the world pass, in world units. Corners in DrawQuad::Corner order as seen before any
// projection: top-left, top-right, bottom-right, bottom-left.
struct WorldQuad {
    std::array<Vec2, 4> corners;
    UvRect uv;
    std::array<Color, 4> colors;
    const Sprite* sprite = nullptr;  // null: filled with the colours
    // The quad's longer side in world units, which picks the sprite's raster size.
    float longestSide = 0;
};

}  // namespace platform
