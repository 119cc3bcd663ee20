#include "platform/render/triangle_clip.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace triangle_clip_test {
namespace {

constexpr float kW = 540, kH = 960;

// The texture coordinates and red channel vary affinely over the screen, so every cut vertex can be
// checked against the value it must have at its position.
Vertex At(float x, float y) { return {{x, y}, {x / 1000 + 0.1f, 1, 1, 1}, {x / 800 + y / 2000, y / 1000}}; }

float Area(const std::vector<Vertex>& v, const std::vector<int>& idx) {
    float area = 0;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        Vec2 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

struct ClipCase {
    const char* name;
    float x0, y0, x1, y1;  // an axis-aligned quad
    bool untouched;        // inside: same vertices and indices
};

class TriangleClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(TriangleClip, KeepsExactlyTheOnScreenPartWithItsColoursAndTextureCoordinates) {
    const ClipCase& c = GetParam();
    const std::vector<Vertex> quad = {At(c.x0, c.y0), At(c.x1, c.y0), At(c.x1, c.y1), At(c.x0, c.y1)};
    const std::vector<int> indices = {0, 1, 2, 0, 2, 3};
    std::vector<Vertex> outV;
    std::vector<int> outI;
    ClipTriangles(quad, indices, kW, kH, outV, outI);

    float w = std::max(0.0f, std::min(c.x1, kW) - std::max(c.x0, 0.0f));
    float h = std::max(0.0f, std::min(c.y1, kH) - std::max(c.y0, 0.0f));
    EXPECT_NEAR(Area(outV, outI), w * h, w * h * 1e-4f + 1e-3f);
    if (c.untouched) {
        EXPECT_EQ(outI, indices);
        EXPECT_EQ(outV.size(), quad.size());
    }
    for (int i : outI) {
        const Vertex& v = outV[i];
        EXPECT_GE(v.position.x, -1e-3f);
        EXPECT_LE(v.position.x, kW + 1e-3f);
        EXPECT_GE(v.position.y, -1e-3f);
        EXPECT_LE(v.position.y, kH + 1e-3f);
        Vertex expected = At(v.position.x, v.position.y);
        EXPECT_NEAR(v.uv.x, expected.uv.x, 1e-4f);
        EXPECT_NEAR(v.uv.y, expected.uv.y, 1e-4f);
        EXPECT_NEAR(v.color.r, expected.color.r, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Quads, TriangleClip,
                         ::testing::Values(ClipCase{"inside", 10, 20, 300, 400, true},
                                           ClipCase{"acrossLeftEdge", -200, 100, 200, 300, false},
                                           ClipCase{"acrossCorner", 400, 800, 700, 1100, false},
                                           ClipCase{"largerThanScreen", -242, -32, 782, 992, false},
                                           ClipCase{"outside", 600, 10, 800, 100, false}),
                         [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace triangle_clip_test
}  // namespace platform
