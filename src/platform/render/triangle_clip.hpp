#pragma once

#include "platform/render/render_backend.hpp"

#include <span>
#include <vector>

namespace platform {

// Cuts triangles down to the rectangle [0, width] x [0, height], interpolating colours and texture
// coordinates along the cut edges, for rasterisers that mishandle triangles reaching off screen.
// Triangles inside keep their vertices and indices (so two triangles of a quad stay recognisable);
// the pieces of cut ones get new vertices after them. Triangles wholly outside are dropped.
void ClipTriangles(std::span<const Vertex> vertices, std::span<const int> indices, float width, float height,
                   std::vector<Vertex>& outVertices, std::vector<int>& outIndices);

}  // namespace platform
