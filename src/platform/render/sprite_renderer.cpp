/*
 * Gives a sprite its place in the world, both as a bounding box and as a quad for the world pass.
 * bounds and CollectWorld share WorldCorners, so the box matches the quad that is drawn. Without a
 * sprite, bounds falls back to the object's position and CollectWorld adds nothing.
 */
#include "platform/render/sprite_renderer.hpp"

#include "platform/core/transform.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/world_batch.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// The four corners of the sprite in world space, in WorldQuad order.
std::array<Vec2, 4> WorldCorners(const Transform& t, Vec2 size) {
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    // Top left, top right, bottom right, bottom left. A 2.56 x 2.56 sprite starts at (-1.28,
    // 1.28).
    const Vec2 local[4] = {{-hx, hy}, {hx, hy}, {hx, -hy}, {-hx, -hy}};
    std::array<Vec2, 4> out;
    for (int i = 0; i < 4; ++i) out[i] = t.TransformPoint(Vec3(local[i])).xy();
    return out;
}
}  // namespace

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite);
    t.Field("color", &SpriteRenderer::color);
    t.Field("sortingOrder", &SpriteRenderer::sortingOrder);
    t.Field("flipX", &SpriteRenderer::flipX);
    t.Field("flipY", &SpriteRenderer::flipY);
}

Bounds SpriteRenderer::bounds() const {
    Vec3 position = transform().position();
    if (!sprite) return {position, {}};
    auto corners = WorldCorners(transform(), sprite->worldSize());
    Vec2 lo = corners[0], hi = corners[0];
    for (Vec2 c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    // A 2.56 square turned by 45 degrees gets a box about 3.62 wide and high, with no depth.
    return {{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, position.z}, {hi.x - lo.x, hi.y - lo.y, 0}};
}

void SpriteRenderer::CollectWorld(WorldBatch& batch) const {
    if (!sprite) return;
    WorldQuad quad;
    quad.corners = WorldCorners(transform(), sprite->worldSize());
    // Flipping swaps texture coordinates and leaves the corners alone, so bounds does not change.
    if (flipX) std::swap(quad.uv.u0, quad.uv.u1);
    if (flipY) std::swap(quad.uv.v0, quad.uv.v1);
    quad.colors = {color, color, color, color};
    quad.sprite = sprite.get();
    Vec3 scale = transform().lossyScale();
    Vec2 size = sprite->worldSize();
    // Taken before rotation. The absolute values matter because a mirrored object has negative
    // scale: 2.56 x 1.28 at scale (1, -3) gives 3.84.
    quad.longestSide = std::max(std::abs(size.x * scale.x), std::abs(size.y * scale.y));
    batch.Add(quad);
}

}  // namespace platform
