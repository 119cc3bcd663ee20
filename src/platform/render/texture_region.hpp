#pragma once

#include "platform/render/draw_list.hpp"
#include "platform/render/texture_id.hpp"

namespace platform {

// Where a picture sits: a texture and the part of it that holds the picture (several sprites may share
// one texture). Quad texture coordinates 0..1 map onto `uv`.
struct TextureRegion {
    TextureId texture = kNoTexture;
    UvRect uv;

    Vec2 Map(Vec2 quadUv) const { return {uv.u0 + (uv.u1 - uv.u0) * quadUv.x, uv.v0 + (uv.v1 - uv.v0) * quadUv.y}; }
};

}  // namespace platform
