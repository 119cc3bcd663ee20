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

// Cuts triangles along the horizontal lines y = k * bandHeight, so that no piece is taller than a band.
// Every triangle is cut by the same lines, and a cut edge gets the same new vertex from both triangles
// that share it, so neighbouring pieces still meet edge to edge. Triangles within one band, and pairs
// of consecutive triangles that make an upright rectangle of one colour with its picture mapped straight
// onto it (which SDL's software renderer copies as a rectangle), keep their vertices and indices; pieces get new
// vertices after them.
void CutIntoBands(std::span<const Vertex> vertices, std::span<const int> indices, float bandHeight,
                  std::vector<Vertex>& outVertices, std::vector<int>& outIndices);

// The band height at which SDL's software rasteriser can draw a texture `texels` wide or high onto a
// screen `screenWidth` pixels wide without overflowing; 0 when the triangles need no cutting (upright
// rectangles, copied as rectangles, never do). The rasteriser keeps a triangle's texel coordinates
// times its area (in half pixels, doubled) in 32-bit integers, and beyond that range reads texels far
// outside the picture: stray colours, or a crash.
float SoftwareRasterBand(std::span<const Vertex> vertices, std::span<const int> indices, int texels, float screenWidth);

}  // namespace platform
