/*
 * Derives a box's corners from its centre and size on each call, and tests points and other boxes
 * against them in x and y only.
 */
#pragma once

#include "platform/core/vec3.hpp"

namespace platform {

// An axis-aligned box in world units.
struct Bounds {
    Vec3 center;
    Vec3 size;

    Vec3 extents() const { return size * 0.5f; }
    Vec3 min() const { return center - extents(); }
    Vec3 max() const { return center + extents(); }
    bool Contains(Vec3 p) const {
        Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    }
    // Boxes that merely touch along an edge count as intersecting.
    bool Intersects(const Bounds& o) const {
        Vec3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && c.x <= b.x && a.y <= d.y && c.y <= b.y;
    }
};

}  // namespace platform
