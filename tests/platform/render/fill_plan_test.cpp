#include "platform/render/fill_plan.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace platform {
namespace fill_plan_test {
namespace {

constexpr int kWidth = 200, kHeight = 140;  // not a whole number of tiles

// A picture of `w` x `h` texels: an alpha and a brightness each.
struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> alpha;  // 4 bytes a texel, alpha first
    std::vector<float> value;

    template <class AlphaAt>
    Picture(int w, int h, AlphaAt alphaAt) : w(w), h(h), alpha(static_cast<std::size_t>(w) * h * 4), value(alpha.size() / 4) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                alpha[(y * w + x) * 4] = alphaAt(x, y);
                value[y * w + x] = static_cast<float>((x * 7 + y * 13) % 17) / 16.0f;
            }
    }
    AlphaCoverage Coverage() const { return AlphaCoverage(alpha.data(), w, h, 4, w * 4); }
    // Bilinear, clamped at the edges, as the accelerated renderers sample.
    void Sample(float u, float v, float& a, float& c) const {
        const float sx = u * static_cast<float>(w) - 0.5f, sy = v * static_cast<float>(h) - 0.5f;
        const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
        const float fx = sx - static_cast<float>(x0), fy = sy - static_cast<float>(y0);
        a = c = 0;
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
                const int x = std::clamp(x0 + dx, 0, w - 1), y = std::clamp(y0 + dy, 0, h - 1);
                const float weight = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
                const float texelAlpha = alpha[(y * w + x) * 4] / 255.0f;
                a += weight * texelAlpha;
                c += weight * texelAlpha * value[y * w + x];
            }
        if (a > 0) c /= a;
    }
};

// Pictures by texture id.
struct Pictures {
    std::map<TextureId, Picture> pictures;
    std::map<TextureId, AlphaCoverage> coverages;
    std::vector<TextureId> undescribed;  // drawn, but their coverage is not told

    void Add(TextureId id, Picture picture) {
        AlphaCoverage coverage = picture.Coverage();
        Add(id, std::move(picture), std::move(coverage));
    }
    void Add(TextureId id, Picture picture, AlphaCoverage coverage) {
        coverages.emplace(id, std::move(coverage));
        pictures.emplace(id, std::move(picture));
    }
    FillPlan::CoverageOf Coverage() const {
        return [this](TextureId id) -> const AlphaCoverage* {
            if (std::find(undescribed.begin(), undescribed.end(), id) != undescribed.end()) return nullptr;
            auto it = coverages.find(id);
            return it == coverages.end() ? nullptr : &it->second;
        };
    }
};

struct OwnedBatch {
    TextureId texture;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
};

// Adds a rectangle from (x0, y0) to (x1, y1) (either way round, to mirror) showing the texture
// coordinates (u0, v0)..(u1, v1), with one colour.
void AddRect(OwnedBatch& batch, float x0, float y0, float x1, float y1, Color color, float u0 = 0, float v0 = 0,
             float u1 = 1, float v1 = 1) {
    const int base = static_cast<int>(batch.vertices.size());
    batch.vertices.push_back({{x0, y0}, color, {u0, v0}});
    batch.vertices.push_back({{x1, y0}, color, {u1, v0}});
    batch.vertices.push_back({{x1, y1}, color, {u1, v1}});
    batch.vertices.push_back({{x0, y1}, color, {u0, v1}});
    for (int i : {0, 1, 2, 0, 2, 3}) batch.indices.push_back(base + i);
}

// A picture of the frame as straight-alpha blending leaves it, pixel centre by pixel centre: a
// brightness and an alpha per pixel. A batch drawn without blending must only ever draw opaque pixels.
class Compositor {
public:
    explicit Compositor(const Pictures& pictures) : pictures(pictures) {}

    std::vector<float> Draw(const std::vector<FillPlan::Batch>& batches) {
        std::vector<float> image(kWidth * kHeight * 2, 0.0f);
        for (const auto& batch : batches)
            for (std::size_t t = 0; t + 2 < batch.indices.size(); t += 3)
                DrawTriangle(batch, t, image);
        return image;
    }
    int blendlessNotOpaque = 0;

private:
    void DrawTriangle(const FillPlan::Batch& batch, std::size_t t, std::vector<float>& image) {
        const Vertex& a = batch.vertices[batch.indices[t]];
        const Vertex& b = batch.vertices[batch.indices[t + 1]];
        const Vertex& c = batch.vertices[batch.indices[t + 2]];
        const double area = Edge(a.position, b.position, c.position);
        if (area == 0) return;
        const auto [minX, maxX] = std::minmax({a.position.x, b.position.x, c.position.x});
        const auto [minY, maxY] = std::minmax({a.position.y, b.position.y, c.position.y});
        for (int y = std::max(0, static_cast<int>(minY) - 1); y < std::min(kHeight, static_cast<int>(maxY) + 1); ++y)
            for (int x = std::max(0, static_cast<int>(minX) - 1); x < std::min(kWidth, static_cast<int>(maxX) + 1); ++x) {
                // A hair off the pixel centre, so that a centre on the edge two triangles share falls in one
                // of them, as a rasteriser's fill rule has it.
                const Vec2 p{static_cast<float>(x) + 0.50013f, static_cast<float>(y) + 0.50007f};
                const double wa = Edge(b.position, c.position, p) / area, wb = Edge(c.position, a.position, p) / area;
                const double wc = 1 - wa - wb;
                if (wa < 0 || wb < 0 || wc < 0) continue;
                auto mix = [&](float va, float vb, float vc) { return static_cast<float>(wa * va + wb * vb + wc * vc); };
                float alpha = mix(a.color.a, b.color.a, c.color.a), value = mix(a.color.r, b.color.r, c.color.r);
                if (batch.texture != kNoTexture) {
                    float texelAlpha = 0, texelValue = 0;
                    pictures.pictures.at(batch.texture)
                        .Sample(mix(a.uv.x, b.uv.x, c.uv.x), mix(a.uv.y, b.uv.y, c.uv.y), texelAlpha, texelValue);
                    alpha *= texelAlpha;
                    value *= texelValue;
                }
                float& dstValue = image[(y * kWidth + x) * 2];
                float& dstAlpha = image[(y * kWidth + x) * 2 + 1];
                if (batch.opaque) {
                    if (alpha < 1 - 1e-6f) ++blendlessNotOpaque;
                    dstValue = value;
                    dstAlpha = alpha;
                    continue;
                }
                dstValue = value * alpha + dstValue * (1 - alpha);
                dstAlpha = alpha + dstAlpha * (1 - alpha);
            }
    }
    static double Edge(Vec2 a, Vec2 b, Vec2 p) {
        return (static_cast<double>(b.x) - a.x) * (static_cast<double>(p.y) - a.y) -
               (static_cast<double>(b.y) - a.y) * (static_cast<double>(p.x) - a.x);
    }
    const Pictures& pictures;
};

// An atlas page as pictures are packed into one: side by side from the top left, each with its edge
// texels repeated `padding` times around it and its slot rounded up to whole coverage cells. What lies
// beyond the slots was never written and holds anything; the page's coverage knows only the slots.
// Picture 0 is a disc with clear margins and corners, picture 1 opaque throughout.
class AtlasPage {
public:
    static constexpr int kWidth = 128, kHeight = 64, kPicture = 48;

    explicit AtlasPage(int padding)
        : padding(padding), slot((kPicture + 2 * padding + AlphaCoverage::kCell - 1) / AlphaCoverage::kCell * AlphaCoverage::kCell) {}

    Picture Texels() const {
        return Picture(kWidth, kHeight, [this](int x, int y) -> std::uint8_t {
            const int picture = x / slot;
            if (picture > 1 || y >= slot) return static_cast<std::uint8_t>(37 + (x * 31 + y * 17) % 200);  // never written
            const int px = std::clamp(x - picture * slot - padding, 0, kPicture - 1), py = std::clamp(y - padding, 0, kPicture - 1);
            if (picture == 1) return 255;
            const float dx = static_cast<float>(px) + 0.5f - kPicture / 2.0f, dy = static_cast<float>(py) + 0.5f - kPicture / 2.0f;
            const float d2 = dx * dx + dy * dy;
            return d2 < 8 * 8 ? 255 : (d2 < 10 * 10 ? 140 : 0);
        });
    }
    AlphaCoverage Coverage(const Picture& texels) const {
        AlphaCoverage coverage = AlphaCoverage::Unknown(kWidth, kHeight);
        for (int picture = 0; picture < 2; ++picture)
            coverage.Paint(&texels.alpha[static_cast<std::size_t>(picture * slot) * 4], picture * slot, 0, slot, slot, 4,
                           kWidth * 4);
        return coverage;
    }
    // Where the picture lies in the page, in texture coordinates: u0, v0, u1, v1.
    std::array<float, 4> Uv(int picture) const {
        const float x0 = static_cast<float>(picture * slot + padding), y0 = static_cast<float>(padding);
        return {x0 / kWidth, y0 / kHeight, (x0 + kPicture) / kWidth, (y0 + kPicture) / kHeight};
    }

private:
    int padding;
    int slot;
};

class FillPlanTest : public ::testing::Test {
protected:
    FillPlanTest() {
        // Clear above, opaque below, a soft band between: a hill.
        pictures.Add(1, Picture(64, 40, [](int x, int y) -> std::uint8_t {
                         const int crest = 14 + (x * 5) % 9;
                         return y < crest ? 0 : (y < crest + 3 ? 120 : 255);
                     }));
        pictures.Add(2, Picture(32, 32, [](int, int) -> std::uint8_t { return 255; }));
        // Mostly clear, one soft blob: a cloud.
        pictures.Add(3, Picture(48, 24, [](int x, int y) -> std::uint8_t {
                         const int dx = x - 30, dy = y - 12;
                         return dx * dx + dy * dy < 40 ? 255 : (dx * dx + dy * dy < 60 ? 90 : 0);
                     }));
    }

    // Plans `frame` and checks that the plan draws the very picture the frame draws.
    void ExpectSamePicture(const std::vector<OwnedBatch>& frame) {
        std::vector<TriangleBatch> views;
        std::vector<FillPlan::Batch> original;
        for (const auto& b : frame) {
            views.push_back({b.texture, b.vertices, b.indices});
            original.push_back({b.texture, false, b.vertices, b.indices});
        }
        plan.Plan(views, kWidth, kHeight, pictures.Coverage());
        Compositor compositor(pictures);
        const std::vector<float> expected = compositor.Draw(original);
        const std::vector<float> got = compositor.Draw(plan.Batches());
        EXPECT_EQ(compositor.blendlessNotOpaque, 0) << "pixels drawn without blending that are not opaque";
        int differing = 0;
        for (std::size_t i = 0; i < got.size(); ++i) {
            const bool differs = std::abs(got[i] - expected[i]) > 1e-4f;
            if (differs && differing < 5)
                ADD_FAILURE() << "pixel " << (i / 2) % kWidth << "," << (i / 2) / kWidth << (i % 2 ? " alpha " : " value ")
                              << got[i] << " where the frame draws " << expected[i];
            differing += differs;
        }
        EXPECT_EQ(differing, 0) << "of " << got.size() / 2 << " pixels";
    }

    Pictures pictures;
    FillPlan plan;
};

TEST_F(FillPlanTest, LayeredPicturesLookTheSameFromFewerPixels) {
    // Sky, cloud, two hills scrolled apart and a sprite, some reaching off screen.
    std::vector<OwnedBatch> frame(5);
    frame[0].texture = 2;
    AddRect(frame[0], -60.5f, -11, 261.5f, 105, {1, 1, 1, 1});
    frame[1].texture = 3;
    AddRect(frame[1], 6.6f, 3.4f, 161.2f, 80.4f, {1, 1, 1, 1});
    frame[2].texture = 1;
    AddRect(frame[2], -80.8f, 40.4f, 121.8f, 142.6f, {1, 1, 1, 1});
    AddRect(frame[2], 121.8f, 40.4f, 324.4f, 142.6f, {1, 1, 1, 1});
    frame[3].texture = 1;
    AddRect(frame[3], 20.2f, 40.6f, 280.6f, 150.8f, {0.8f, 0.9f, 1, 1});
    frame[4].texture = 2;
    AddRect(frame[4], 89.2f, 22.4f, 123.8f, 54.8f, {1, 1, 1, 1});
    ExpectSamePicture(frame);
    EXPECT_LT(plan.PixelsAfter(), plan.PixelsBefore() * 9 / 10) << "hidden and clear parts left out";
    EXPECT_TRUE(std::any_of(plan.Batches().begin(), plan.Batches().end(), [](const FillPlan::Batch& b) { return b.opaque; }));
}

TEST_F(FillPlanTest, MirroredAndTranslucentRectanglesKeepTheirPicture) {
    struct Case {
        std::string name;
        Color color;
        bool mirrorX, mirrorY;
    } cases[] = {
        {"plain", {1, 1, 1, 1}, false, false},
        {"mirrored sideways", {1, 1, 1, 1}, true, false},
        {"upside down", {1, 1, 1, 1}, false, true},
        {"half transparent", {1, 1, 1, 0.5f}, false, false},
        {"half transparent, mirrored", {0.3f, 1, 1, 0.5f}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<OwnedBatch> frame(3);
        frame[0].texture = 2;
        AddRect(frame[0], 0, 0, 200, 140, {0.5f, 1, 1, 1});
        frame[1].texture = 1;
        const float x0 = 11, x1 = 188.5f, y0 = 21.5f, y1 = 133;
        AddRect(frame[1], c.mirrorX ? x1 : x0, c.mirrorY ? y1 : y0, c.mirrorX ? x0 : x1, c.mirrorY ? y0 : y1, c.color);
        frame[2].texture = 3;
        AddRect(frame[2], c.mirrorX ? 180.4f : 19.6f, 4.4f, c.mirrorX ? 19.6f : 180.4f, 101.2f, c.color);
        ExpectSamePicture(frame);
    }
}

TEST_F(FillPlanTest, ColourGradientsAlongOneAxisAreCut) {
    std::vector<OwnedBatch> frame(2);
    frame[0].texture = 2;
    AddRect(frame[0], 0, 0, 200, 140, {1, 1, 1, 1});
    frame[1].texture = 1;
    AddRect(frame[1], 5, 7, 195, 137, {1, 1, 1, 1});
    frame[1].vertices[2].color = frame[1].vertices[3].color = {0.2f, 1, 1, 1};  // darker towards the bottom
    ExpectSamePicture(frame);
    EXPECT_LT(plan.PixelsAfter(), plan.PixelsBefore());
}

TEST_F(FillPlanTest, WhatItCannotCutIsDrawnAsItCameAndHidesNothing) {
    std::vector<OwnedBatch> frame(4);
    frame[0].texture = 2;
    AddRect(frame[0], 0, 0, 200, 140, {1, 1, 1, 1});
    // A lone triangle, and a rectangle with a colour in each corner.
    frame[1].texture = kNoTexture;
    frame[1].vertices = {{{20, 20}, {1, 0, 0, 1}, {}}, {{180, 30}, {1, 0, 0, 1}, {}}, {{80, 130}, {1, 0, 0, 1}, {}}};
    frame[1].indices = {0, 1, 2};
    frame[2].texture = 2;
    AddRect(frame[2], 41, 41, 161, 121, {1, 1, 1, 1});
    frame[2].vertices[1].color = {0, 1, 0, 1};
    frame[3].texture = 3;
    AddRect(frame[3], 0, 0, 200, 140, {1, 1, 1, 1});
    ExpectSamePicture(frame);
    ASSERT_EQ(plan.Batches().size(), 4u);
    EXPECT_EQ(plan.Batches()[1].indices.size(), 3u);
    EXPECT_EQ(plan.Batches()[2].vertices.data(), frame[2].vertices.data()) << "passed on untouched";
}

TEST_F(FillPlanTest, APictureOfUnknownCoverageIsOnlyLeftOutWhereSomethingOpaqueHidesIt) {
    pictures.undescribed = {3};
    std::vector<OwnedBatch> frame(3);
    frame[0].texture = 3;
    AddRect(frame[0], 0, 0, 200, 140, {1, 1, 1, 1});
    frame[1].texture = kNoTexture;  // an opaque panel over the left half
    AddRect(frame[1], -20, -20, 96, 160, {0.2f, 0.2f, 0.2f, 1});
    frame[2].texture = kNoTexture;  // a translucent one over the right, which hides nothing
    AddRect(frame[2], 104, -20, 220, 160, {0.2f, 0.2f, 0.2f, 0.7f});
    ExpectSamePicture(frame);
    ASSERT_FALSE(plan.Batches().empty());
    float rightmostUnknown = 0, leftmostUnknown = 1000;
    for (const auto& b : plan.Batches())
        if (b.texture == 3)
            for (const Vertex& v : b.vertices) {
                rightmostUnknown = std::max(rightmostUnknown, v.position.x);
                leftmostUnknown = std::min(leftmostUnknown, v.position.x);
            }
    EXPECT_EQ(rightmostUnknown, 200);
    EXPECT_EQ(leftmostUnknown, 96) << "the part under the opaque panel is left out, but for the tile its edge crosses";
}

TEST_F(FillPlanTest, PicturesFromAnAtlasPageAreCutToTheirOwnTexels) {
    // A disc magnified twice, an opaque square 5/3 times and a small disc over the square, from one
    // page in one batch, over an opaque picture. Without padding the filter reaches into the neighbour's
    // texels and the never written ones at the edges of each picture.
    // mostDrawn: the share of the big disc's rectangle drawn at most. Without padding on tile borders,
    // only its top left corner tile reads nothing but its own clear texels.
    struct Case {
        std::string name;
        int padding;
        float x, y;
        bool mirrored;
        double mostDrawn;
    } cases[] = {
        {"padded, on tile borders", 2, 0, 16, false, 0.9},
        {"padded, between tile borders", 2, 3.3f, 21.6f, false, 0.9},
        {"padded, mirrored, partly off screen", 2, -6.7f, 30.2f, true, 0.9},
        {"without padding, on tile borders", 0, 0, 16, false, 0.98},
        {"without padding, between tile borders", 0, 5.5f, 9.1f, true, 0.9},
    };
    constexpr TextureId kPage = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AtlasPage page(c.padding);
        Picture texels = page.Texels();
        pictures.pictures.erase(kPage);
        pictures.coverages.erase(kPage);
        pictures.Add(kPage, texels, page.Coverage(texels));
        auto addFromPage = [&](OwnedBatch& batch, int picture, float x0, float y0, float size) {
            const auto [u0, v0, u1, v1] = page.Uv(picture);
            if (c.mirrored)
                AddRect(batch, x0 + size, y0 + size, x0, y0, {1, 1, 1, 1}, u0, v0, u1, v1);
            else
                AddRect(batch, x0, y0, x0 + size, y0 + size, {1, 1, 1, 1}, u0, v0, u1, v1);
        };
        std::vector<OwnedBatch> frame(2);
        frame[0].texture = 2;
        AddRect(frame[0], 0, 0, kWidth, kHeight, {1, 1, 1, 1});
        frame[1].texture = kPage;
        const float disc = 2.0f * AtlasPage::kPicture, square = 5.0f / 3 * AtlasPage::kPicture;
        addFromPage(frame[1], 0, c.x, c.y, disc);
        addFromPage(frame[1], 1, c.x + 112, c.y, square);
        addFromPage(frame[1], 0, c.x + 160, c.y + 48, AtlasPage::kPicture);
        ExpectSamePicture(frame);

        // The page's pixels drawn over the big disc's rectangle: its clear corners are left out.
        double discDrawn = 0;
        bool someOpaque = false;
        for (const auto& b : plan.Batches()) {
            if (b.texture != kPage) continue;
            someOpaque = someOpaque || b.opaque;
            for (std::size_t i = 0; i + 2 < b.vertices.size(); i += 4) {
                const auto [left, right] = std::minmax(b.vertices[i].position.x, b.vertices[i + 2].position.x);
                const auto [top, bottom] = std::minmax(b.vertices[i].position.y, b.vertices[i + 2].position.y);
                const float w = std::min(right, c.x + disc) - std::max(left, std::max(c.x, 0.0f));
                const float h = std::min(bottom, c.y + disc) - std::max(top, c.y);
                if (w > 0 && h > 0) discDrawn += static_cast<double>(w) * h;
            }
        }
        const double discShown = (c.x + disc - std::max(c.x, 0.0f)) * static_cast<double>(disc);
        EXPECT_LT(discDrawn, discShown * c.mostDrawn) << "of " << discShown;
        EXPECT_TRUE(someOpaque) << "the opaque texels of the page are drawn without blending";
    }
}

TEST_F(FillPlanTest, ARectangleOffScreenDrawsNothing) {
    std::vector<OwnedBatch> frame(1);
    frame[0].texture = 2;
    AddRect(frame[0], 240, 20, 360, 80, {1, 1, 1, 1});
    std::vector<TriangleBatch> views{{frame[0].texture, frame[0].vertices, frame[0].indices}};
    plan.Plan(views, kWidth, kHeight, pictures.Coverage());
    EXPECT_TRUE(plan.Batches().empty());
}

}  // namespace
}  // namespace fill_plan_test
}  // namespace platform
