#pragma once

#include "platform/render/world_quad.hpp"

#include <vector>

namespace platform {

// The world quads of one renderable, in the order they are drawn.
class WorldBatch {
public:
    void Add(const WorldQuad& quad) { quads.push_back(quad); }
    const std::vector<WorldQuad>& Quads() const { return quads; }
    void Clear() { quads.clear(); }

private:
    std::vector<WorldQuad> quads;
};

}  // namespace platform
