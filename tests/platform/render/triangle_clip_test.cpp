#include "platform/render/triangle_clip.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace platform {
namespace triangle_clip_test {
namespace {

constexpr float kW = 540, kH = 960;

// The texture coordinates and red channel vary affinely over the screen, so every cut vertex can be
// checked against the value it must have at its position.
Vertex At(float x, float y) { return {{x, y}, {x / 1000 + 0.1f, 1, 1, 1}, {x / 800 + y / 2000, y / 1000}}; }

// An axis-aligned quad of At() corners, as two triangles (0, 1, 2) and (0, 2, 3).
std::vector<Vertex> QuadAt(float x0, float y0, float x1, float y1) { return {At(x0, y0), At(x1, y0), At(x1, y1), At(x0, y1)}; }
const std::vector<int> kQuadIndices = {0, 1, 2, 0, 2, 3};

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
    const std::vector<Vertex> quad = QuadAt(c.x0, c.y0, c.x1, c.y1);
    const std::vector<int>& indices = kQuadIndices;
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

// What SDL's software renderer is handed: the menu's clouds on a 444x960 screen, a picture larger than
// the screen reaching past three of its edges, cut to the screen and then into bands. That renderer
// truncates positions to whole pixels, and takes a piece with two corners in one place, after one that
// shares two corners with it, for an empty rectangle that hides both; so the pieces reach the edges
// exactly and none is empty.
TEST(TriangleClipForSoftwareRaster, PiecesReachTheScreenEdgesExactlyAndNoneIsEmpty) {
    constexpr float w = 444, h = 960;
    const std::vector<Vertex> quad = QuadAt(-737.999939f, -48.75f, 1182.0f, 555.9375f);
    std::vector<Vertex> clippedV, bandedV;
    std::vector<int> clippedI, bandedI;
    ClipTriangles(quad, kQuadIndices, w, h, clippedV, clippedI);
    CutIntoBands(clippedV, clippedI, 146, bandedV, bandedI);
    const struct {
        const char* name;
        const std::vector<Vertex>& v;
        const std::vector<int>& idx;
    } stages[] = {{"clipped", clippedV, clippedI}, {"banded", bandedV, bandedI}};
    for (const auto& [name, v, idx] : stages) {
        float left = w, right = 0, top = h;
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            const Vec2 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
            EXPECT_NE((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y), 0.0f) << name << " piece " << t / 3 << " is empty";
            for (Vec2 p : {a, b, c}) {
                left = std::min(left, p.x);
                right = std::max(right, p.x);
                top = std::min(top, p.y);
            }
        }
        EXPECT_EQ(left, 0.0f) << name;
        EXPECT_EQ(right, w) << name;
        EXPECT_EQ(top, 0.0f) << name;
        EXPECT_NEAR(Area(v, idx), w * 555.9375f, 1.0f) << name;
    }
}


struct BandCase {
    const char* name;
    float x0, y0, x1, y1;  // an axis-aligned quad
    float band;
};

class TriangleBands : public ::testing::TestWithParam<BandCase> {};

// Every piece lies within one band, the pieces cover the quad exactly with the colours and texture
// coordinates of the places they are at, and the two triangles of the quad cut their shared diagonal
// at the very same vertices, so that no pixel along it can fall between them.
TEST_P(TriangleBands, CutsAlongWholeBandsKeepingTheMappingAndSharedEdges) {
    const BandCase& c = GetParam();
    const std::vector<Vertex> quad = QuadAt(c.x0, c.y0, c.x1, c.y1);
    const std::vector<int>& indices = kQuadIndices;
    std::vector<Vertex> outV;
    std::vector<int> outI;
    CutIntoBands(quad, indices, c.band, outV, outI);

    const float area = (c.x1 - c.x0) * (c.y1 - c.y0);
    EXPECT_NEAR(Area(outV, outI), area, area * 1e-4f);
    for (std::size_t t = 0; t + 2 < outI.size(); t += 3) {
        float top = outV[outI[t]].position.y, bottom = top;
        for (std::size_t k = t; k < t + 3; ++k) {
            top = std::min(top, outV[outI[k]].position.y);
            bottom = std::max(bottom, outV[outI[k]].position.y);
        }
        EXPECT_LE(bottom, (std::floor(top / c.band) + 1) * c.band) << "piece " << t / 3 << " spans two bands";
    }
    for (int i : outI) {
        const Vertex& v = outV[i];
        const Vertex expected = At(v.position.x, v.position.y);
        EXPECT_NEAR(v.uv.x, expected.uv.x, 1e-4f);
        EXPECT_NEAR(v.uv.y, expected.uv.y, 1e-4f);
        EXPECT_NEAR(v.color.r, expected.color.r, 1e-4f);
    }
    // The vertices on the diagonal (0 -> 2) inside the quad, bit for bit, as each triangle cut alone made them.
    auto diagonalOf = [&](const std::vector<int>& oneTriangle) {
        std::vector<Vertex> v;
        std::vector<int> idx;
        CutIntoBands(quad, oneTriangle, c.band, v, idx);
        std::set<std::pair<float, float>> found;
        for (int i : idx) {
            const Vec2 p = v[i].position;
            const float across = (p.x - c.x0) * (c.y1 - c.y0) - (p.y - c.y0) * (c.x1 - c.x0);
            if (std::abs(across) < 1e-2f * area && p.y > c.y0 && p.y < c.y1) found.insert({p.x, p.y});
        }
        return found;
    };
    EXPECT_EQ(diagonalOf({0, 1, 2}), diagonalOf({0, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(Quads, TriangleBands,
                         ::testing::Values(BandCase{"withinOneBand", 10, 130, 500, 230, 120},
                                           BandCase{"screenHigh", 0, 0, 540, 960, 120},
                                           BandCase{"offTheBandLines", 3.25f, 17.5f, 517.75f, 611.125f, 64}),
                         [](const ::testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

TEST(SoftwareRasterBand, CutsOnlyWhatWouldOverflowAndThenEnough) {
    const Color white{1, 1, 1, 1};
    // The sky's triangle that overflowed: half the screen, from a texture 2048 texels wide.
    const std::vector<Vertex> sky = {{{0, 0}, white, {0.63f, 0}}, {{540, 0}, white, {0.91f, 0}},
                                     {{540, 535}, white, {0.91f, 0.91f}}};
    const std::vector<int> triangle = {0, 1, 2};
    const float band = SoftwareRasterBand(sky, triangle, 2048, kW);
    ASSERT_GT(band, 0);
    EXPECT_EQ(band, std::floor(band)) << "bands start on whole pixel rows";
    std::vector<Vertex> outV;
    std::vector<int> outI;
    CutIntoBands(sky, triangle, band, outV, outI);
    EXPECT_EQ(SoftwareRasterBand(outV, outI, 2048, kW), 0) << "every piece is small enough";
    EXPECT_EQ(SoftwareRasterBand(sky, triangle, 64, kW), 0) << "the same triangle of a small texture";
    const std::vector<Vertex> sprite = {{{100, 100}, white, {0, 0}}, {{196, 100}, white, {0.05f, 0}},
                                        {{196, 196}, white, {0.05f, 0.05f}}};
    EXPECT_EQ(SoftwareRasterBand(sprite, triangle, 2048, kW), 0) << "a sprite-sized triangle of an atlas page";
}

// SDL copies an upright rectangle with its picture mapped straight onto it as a rectangle, which cannot
// overflow and is much faster than its triangles: such pairs are left whole, the rest of the batch is cut.
TEST(SoftwareRasterBand, LeavesUprightRectanglesWhole) {
    const Color white{1, 1, 1, 1};
    std::vector<Vertex> batch = {{{0, 0}, white, {0.5f, 0}}, {{540, 0}, white, {0.9f, 0}},
                                 {{540, 960}, white, {0.9f, 0.9f}}, {{0, 960}, white, {0.5f, 0.9f}}};
    std::vector<int> indices = {0, 1, 2, 0, 2, 3};
    EXPECT_EQ(SoftwareRasterBand(batch, indices, 2048, kW), 0) << "the screen-sized rectangle alone";
    std::vector<Vertex> shaded = batch;
    shaded[2].color = {0.5f, 0.5f, 0.5f, 1};
    EXPECT_GT(SoftwareRasterBand(shaded, indices, 2048, kW), 0) << "shaded corner by corner, it is drawn as triangles";
    // The same picture turned a little is drawn as triangles, and would overflow.
    batch.push_back({{0, 0}, white, {0.5f, 0}});
    batch.push_back({{540, 10}, white, {0.9f, 0}});
    batch.push_back({{530, 960}, white, {0.9f, 0.9f}});
    indices.insert(indices.end(), {4, 5, 6});
    const float band = SoftwareRasterBand(batch, indices, 2048, kW);
    ASSERT_GT(band, 0);
    std::vector<Vertex> outV;
    std::vector<int> outI;
    CutIntoBands(batch, indices, band, outV, outI);
    EXPECT_EQ(std::vector<int>(outI.begin(), outI.begin() + 6), std::vector<int>({0, 1, 2, 0, 2, 3}));
    EXPECT_GT(outI.size(), 9u) << "the turned triangle is cut";
    EXPECT_EQ(SoftwareRasterBand(outV, outI, 2048, kW), 0);
}

}  // namespace
}  // namespace triangle_clip_test
}  // namespace platform
