#include "platform/core/maths.hpp"
#include "platform/render/triangle_clip.hpp"

#include <array>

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

// Keeps the part of the polygon where distance(v) >= 0.
template <class Distance>
Polygon Cut(const Polygon& in, Distance distance) {
    Polygon out;
    for (int i = 0; i < in.count; ++i) {
        const Vertex& a = in.corners[i];
        const Vertex& b = in.corners[(i + 1) % in.count];
        float da = distance(a), db = distance(b);
        if (da >= 0) out.corners[out.count++] = a;
        if ((da >= 0) != (db >= 0)) out.corners[out.count++] = Lerp(a, b, da / (da - db));
    }
    return out;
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
        p = Cut(p, [](const Vertex& v) { return v.position.x; });
        p = Cut(p, [width](const Vertex& v) { return width - v.position.x; });
        p = Cut(p, [](const Vertex& v) { return v.position.y; });
        p = Cut(p, [height](const Vertex& v) { return height - v.position.y; });
        if (p.count < 3) continue;
        int base = static_cast<int>(outVertices.size());
        outVertices.insert(outVertices.end(), p.corners.begin(), p.corners.begin() + p.count);
        for (int i = 1; i + 1 < p.count; ++i) outIndices.insert(outIndices.end(), {base, base + i, base + i + 1});
    }
}

}  // namespace platform
