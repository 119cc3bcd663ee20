#include "platform/core/maths.hpp"
#include "platform/render/triangle_clip.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {

// A polygon while it is being cut: a triangle cut by four edges has at most seven corners.
struct Polygon {
    std::array<Vertex, 9> corners;
    int count = 0;
};

Vertex Lerp(const Vertex& a, const Vertex& b, float t) {
    return {platform::Lerp(a.position, b.position, t), platform::Lerp(a.color, b.color, t),
            platform::Lerp(a.uv, b.uv, t)};
}

// Keeps the part of the polygon on one side of the line where the coordinate `axis` (0 x, 1 y) equals
// `line`: at or above it when `keepAbove`, else at or below it. A cut vertex is put exactly on the line:
// SDL's software renderer truncates positions to whole pixels, and a right edge cut at 443.99997 instead
// of 444 would leave the screen's last column unpainted.
Polygon Cut(const Polygon& in, int axis, float line, bool keepAbove) {
    auto distance = [&](const Vertex& v) {
        const float at = axis == 0 ? v.position.x : v.position.y;
        return keepAbove ? at - line : line - at;
    };
    Polygon out;
    for (int i = 0; i < in.count; ++i) {
        const Vertex& a = in.corners[i];
        const Vertex& b = in.corners[(i + 1) % in.count];
        float da = distance(a), db = distance(b);
        if (da >= 0) out.corners[out.count++] = a;
        if ((da >= 0) != (db >= 0)) {
            // Worked out from the same end whichever way the edge is walked, so that two triangles
            // sharing the edge get the very same vertex.
            const bool aFirst = a.position.x < b.position.x || (a.position.x == b.position.x && a.position.y < b.position.y);
            Vertex crossing = aFirst ? Lerp(a, b, da / (da - db)) : Lerp(b, a, db / (db - da));
            (axis == 0 ? crossing.position.x : crossing.position.y) = line;
            out.corners[out.count++] = crossing;
        }
    }
    return out;
}

// Where the edge between a and b crosses y = line, worked out from its upper end whichever way the edge
// is walked, so that two triangles sharing the edge get the very same vertex.
Vertex CrossingAt(const Vertex& a, const Vertex& b, float line) {
    const bool aFirst = a.position.y < b.position.y || (a.position.y == b.position.y && a.position.x < b.position.x);
    const Vertex& from = aFirst ? a : b;
    const Vertex& to = aFirst ? b : a;
    Vertex v = Lerp(from, to, (line - from.position.y) / (to.position.y - from.position.y));
    v.position.y = line;
    return v;
}

// Keeps the part of the polygon on one side of y = line: below it (y >= line) or above it.
Polygon CutAtRow(const Polygon& in, float line, bool keepBelow) {
    Polygon out;
    auto inside = [&](const Vertex& v) { return keepBelow ? v.position.y >= line : v.position.y <= line; };
    for (int i = 0; i < in.count; ++i) {
        const Vertex& a = in.corners[i];
        const Vertex& b = in.corners[(i + 1) % in.count];
        if (inside(a)) out.corners[out.count++] = a;
        if (inside(a) != inside(b) && a.position.y != line && b.position.y != line)
            out.corners[out.count++] = CrossingAt(a, b, line);
    }
    return out;
}

// Whether the triangles at t and t + 3 make one upright rectangle of one colour with its picture mapped
// straight onto it: SDL's software renderer copies such a pair as a rectangle, without its triangle
// rasteriser.
bool UprightPair(std::span<const Vertex> vertices, std::span<const int> indices, std::size_t t) {
    if (t + 5 >= indices.size()) return false;
    std::array<const Vertex*, 6> corners{};
    for (std::size_t i = 0; i < 6; ++i) corners[i] = &vertices[indices[t + i]];
    float left = corners[0]->position.x, right = left, top = corners[0]->position.y, bottom = top;
    for (const Vertex* v : corners) {
        left = std::min(left, v->position.x);
        right = std::max(right, v->position.x);
        top = std::min(top, v->position.y);
        bottom = std::max(bottom, v->position.y);
    }
    if (left == right || top == bottom) return false;
    const Vertex* at[2][2] = {};
    for (const Vertex* v : corners) {
        const Color c = corners[0]->color;
        if (v->color.r != c.r || v->color.g != c.g || v->color.b != c.b || v->color.a != c.a) return false;
        const bool onX = v->position.x == left || v->position.x == right;
        const bool onY = v->position.y == top || v->position.y == bottom;
        if (!onX || !onY) return false;
        at[v->position.x == right][v->position.y == bottom] = v;
    }
    for (const auto& column : at)
        for (const Vertex* v : column)
            if (!v) return false;
    // The texture coordinates follow the axes: u alike down each side, v alike along each edge.
    return at[0][0]->uv.x == at[0][1]->uv.x && at[1][0]->uv.x == at[1][1]->uv.x && at[0][0]->uv.y == at[1][0]->uv.y &&
           at[0][1]->uv.y == at[1][1]->uv.y;
}

// A piece without area is left out: SDL's software renderer takes a triangle with two corners in one
// place, after a triangle that shares two corners with it, for the pair of an empty rectangle, and then
// draws neither (a wedge cut out of a picture along its quad's diagonal).
bool HasArea(const Vertex& a, const Vertex& b, const Vertex& c) {
    const Vec2 ab = b.position - a.position, ac = c.position - a.position;
    return ab.x * ac.y - ab.y * ac.x != 0;
}

void AddFan(const Polygon& p, std::vector<Vertex>& outVertices, std::vector<int>& outIndices) {
    if (p.count < 3) return;
    const int base = static_cast<int>(outVertices.size());
    outVertices.insert(outVertices.end(), p.corners.begin(), p.corners.begin() + p.count);
    for (int i = 1; i + 1 < p.count; ++i)
        if (HasArea(p.corners[0], p.corners[i], p.corners[i + 1]))
            outIndices.insert(outIndices.end(), {base, base + i, base + i + 1});
}

bool Inside(const Vertex& v, float width, float height) {
    return v.position.x >= 0 && v.position.x <= width && v.position.y >= 0 && v.position.y <= height;
}

}  // namespace

void ClipTriangles(std::span<const Vertex> vertices, std::span<const int> indices, float width, float height,
                   std::vector<Vertex>& outVertices, std::vector<int>& outIndices) {
    outVertices.assign(vertices.begin(), vertices.end());
    outIndices.clear();
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const int k[3] = {indices[t], indices[t + 1], indices[t + 2]};
        if (Inside(vertices[k[0]], width, height) && Inside(vertices[k[1]], width, height) &&
            Inside(vertices[k[2]], width, height)) {
            outIndices.insert(outIndices.end(), k, k + 3);
            continue;
        }
        Polygon p;
        for (int i : k) p.corners[p.count++] = vertices[i];
        p = Cut(p, 0, 0, true);
        p = Cut(p, 0, width, false);
        p = Cut(p, 1, 0, true);
        p = Cut(p, 1, height, false);
        AddFan(p, outVertices, outIndices);
    }
}

void CutIntoBands(std::span<const Vertex> vertices, std::span<const int> indices, float bandHeight,
                  std::vector<Vertex>& outVertices, std::vector<int>& outIndices) {
    outVertices.assign(vertices.begin(), vertices.end());
    outIndices.clear();
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        if (UprightPair(vertices, indices, t)) {
            outIndices.insert(outIndices.end(), indices.begin() + static_cast<std::ptrdiff_t>(t),
                              indices.begin() + static_cast<std::ptrdiff_t>(t + 6));
            t += 3;
            continue;
        }
        const int k[3] = {indices[t], indices[t + 1], indices[t + 2]};
        float top = vertices[k[0]].position.y, bottom = top;
        for (int i : k) {
            top = std::min(top, vertices[i].position.y);
            bottom = std::max(bottom, vertices[i].position.y);
        }
        const float firstLine = std::floor(top / bandHeight) * bandHeight;
        if (firstLine + bandHeight >= bottom) {
            outIndices.insert(outIndices.end(), k, k + 3);
            continue;
        }
        Polygon rest;
        for (int i : k) rest.corners[rest.count++] = vertices[i];
        for (float line = firstLine + bandHeight; line < bottom; line += bandHeight) {
            AddFan(CutAtRow(rest, line, false), outVertices, outIndices);
            rest = CutAtRow(rest, line, true);
        }
        AddFan(rest, outVertices, outIndices);
    }
}

float SoftwareRasterBand(std::span<const Vertex> vertices, std::span<const int> indices, int texels, float screenWidth) {
    // SDL works in half pixels: a triangle's doubled area grows four times, and the products must stay
    // well inside 32 bits, since several of them are added up.
    constexpr double kLimit = double(std::int64_t{1} << 29);
    bool tooLarge = false;
    for (std::size_t t = 0; t + 2 < indices.size() && !tooLarge; t += 3) {
        if (UprightPair(vertices, indices, t)) {
            t += 3;
            continue;
        }
        const Vertex& a = vertices[indices[t]];
        const Vertex& b = vertices[indices[t + 1]];
        const Vertex& c = vertices[indices[t + 2]];
        const double doubledArea = std::abs(double(b.position.x - a.position.x) * (c.position.y - a.position.y) -
                                            double(c.position.x - a.position.x) * (b.position.y - a.position.y));
        tooLarge = 4 * doubledArea * texels >= kLimit;
    }
    if (!tooLarge) return 0;
    // A piece within a band of height h and the screen's width has a doubled area of at most width * h.
    return std::max(1.0f, std::floor(static_cast<float>(kLimit / (4.0 * screenWidth * texels))) - 1);
}

}  // namespace platform
