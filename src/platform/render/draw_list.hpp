#pragma once

#include "platform/core/color.hpp"
#include "platform/core/vec2.hpp"

#include <array>
#include <memory>
#include <variant>
#include <vector>

namespace platform {

class Sprite;
struct TextRun;

// What a quad is filled with: nothing (its colours alone), a sprite, or a rasterised text run.
// Texture texels are multiplied by the vertex colours.
using QuadTexture = std::variant<std::monostate, std::shared_ptr<const Sprite>, std::shared_ptr<const TextRun>>;

// Texture coordinates of a quad: (u0, v0) at the top-left corner, (u1, v1) at the bottom-right, in
// 0..1 of the texture with v growing downwards. Swapping u0 and u1 mirrors the picture.
struct UvRect {
    float u0 = 0;
    float v0 = 0;
    float u1 = 1;
    float v1 = 1;
};

// One quad of the screen pass (interface) or the overlay pass, in screen pixels (the Screen service's
// size): origin at the top-left corner, x to the right, y downwards. A canvas laid out at a reference
// resolution scales its rectangles to the screen before it submits them.
struct DrawQuad {
    enum Corner { TopLeft = 0, TopRight = 1, BottomRight = 2, BottomLeft = 3 };

    // The unrotated, unscaled rectangle: top-left corner and size.
    Vec2 position;
    Vec2 size;
    // Rotation (degrees, counter-clockwise as seen on screen) and scale apply about the pivot, given in
    // 0..1 of the rectangle from its top-left corner.
    Vec2 pivot{0.5f, 0.5f};
    float rotation = 0;
    Vec2 scale{1, 1};

    UvRect uv;
    std::array<Color, 4> colors{};  // per corner, in Corner order; white by default
    QuadTexture texture;

    // Lower orders are drawn first; equal orders keep the order of submission.
    int sortOrder = 0;

    DrawQuad& SetColor(Color c) {
        colors = {c, c, c, c};
        return *this;
    }
    // A vertical two-colour gradient, `top` along the upper edge and `bottom` along the lower one.
    DrawQuad& SetVerticalGradient(Color top, Color bottom) {
        colors = {top, top, bottom, bottom};
        return *this;
    }
};

// The quads of one pass.
struct DrawList {
    std::vector<DrawQuad> quads;
    // Collected ahead of a frame only to learn which pictures it will draw: sources leave their texts
    // out rather than rasterise them.
    bool picturesOnly = false;

    DrawQuad& Add(DrawQuad quad) { return quads.emplace_back(std::move(quad)); }
    void Clear() { quads.clear(); }
};

// Something that adds quads to a pass each frame (the interface's canvases, overlays). The renderer asks
// each registered source in turn, in the order they were added, while it draws that pass.
class DrawSource {
public:
    virtual ~DrawSource() = default;
    virtual void CollectDraws(DrawList& list) = 0;
};

}  // namespace platform
