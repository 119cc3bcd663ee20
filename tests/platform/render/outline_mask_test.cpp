#include "platform/render/outline_mask.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {
namespace outline_mask_test {
namespace {

// A small picture with a stroke, a dot and a soft edge, one byte a texel.
constexpr int kWidth = 6;
constexpr int kHeight = 5;
const std::vector<std::uint8_t> kGlyph = {
    0,   0,   0,   0,   0,   0,    //
    0, 255, 255, 128,   0,   0,    //
    0, 255,   0,   0,   0, 200,    //
    0, 255,  64,   0,   0,   0,    //
    0,   0,   0,   0,   0,   0,    //
};

// The picture's coverage at continuous texel position (x, y), read between its four nearest texels,
// clear beyond its edges.
double Bilinear(const std::vector<std::uint8_t>& picture, int width, int height, double x, double y) {
    auto texel = [&](int tx, int ty) {
        if (tx < 0 || ty < 0 || tx >= width || ty >= height) return 0.0;
        return picture[static_cast<std::size_t>(ty) * width + tx] / 255.0;
    };
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    return (1 - fx) * (1 - fy) * texel(x0, y0) + fx * (1 - fy) * texel(x0 + 1, y0) + (1 - fx) * fy * texel(x0, y0 + 1) +
           fx * fy * texel(x0 + 1, y0 + 1);
}

// What drawing the eight moved copies one after another, each filtered, leaves on a clear background:
// coverage blended over coverage, copy by copy.
std::vector<double> CopiesBlendedInTurn(const std::vector<std::uint8_t>& picture, int width, int height, float outlineWidth,
                                        int margin) {
    const double d = std::sqrt(0.5) * outlineWidth, w = outlineWidth;
    const double offsets[8][2] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
    const int outW = width + 2 * margin, outH = height + 2 * margin;
    std::vector<double> covered(static_cast<std::size_t>(outW) * outH, 0.0);
    for (const auto& o : offsets)
        for (int y = 0; y < outH; ++y)
            for (int x = 0; x < outW; ++x) {
                const double a = Bilinear(picture, width, height, x - margin - o[0], y - margin - o[1]);
                double& c = covered[static_cast<std::size_t>(y) * outW + x];
                c = a + c * (1 - a);
            }
    return covered;
}

TEST(OutlineMaskTest, EqualsTheEightFilteredCopiesBlendedInTurn) {
    for (float width : {0.5f, 1.0f, 1.5f, 2.0f, 3.0f, 4.25f}) {
        SCOPED_TRACE(width);
        const OutlineMask mask(kGlyph.data(), kWidth, kHeight, 1, kWidth, width);
        const int margin = static_cast<int>(std::ceil(width));
        ASSERT_EQ(mask.Margin(), margin);
        ASSERT_EQ(mask.Width(), kWidth + 2 * margin);
        ASSERT_EQ(mask.Height(), kHeight + 2 * margin);
        const std::vector<double> expected = CopiesBlendedInTurn(kGlyph, kWidth, kHeight, width, margin);
        int worst = 0;
        for (int y = 0; y < mask.Height(); ++y)
            for (int x = 0; x < mask.Width(); ++x) {
                const int want = static_cast<int>(std::lround(expected[static_cast<std::size_t>(y) * mask.Width() + x] * 255));
                worst = std::max(worst, std::abs(mask.At(x, y) - want));
            }
        EXPECT_LE(worst, 1);
    }
}

TEST(OutlineMaskTest, ReachesExactlyItsWidthAlongTheAxesAndBetweenTexelsOnTheDiagonals) {
    // One opaque texel, 2 pixels wide: the axis copies land on whole texels two away; the diagonal ones
    // 1.414 away along each axis, so they spread over four pixels with weights 0.586 and 0.414 a side.
    const std::vector<std::uint8_t> dot = {255};
    const OutlineMask mask(dot.data(), 1, 1, 1, 1, 2);
    const int c = mask.Margin();
    struct Case {
        int dx, dy, alpha;
    };
    const Case cases[] = {{2, 0, 255}, {-2, 0, 255}, {0, 2, 255}, {0, -2, 255}, {0, 0, 0},   {1, 0, 0},
                          {1, 1, 87},  {-1, -1, 87}, {1, -1, 87}, {-1, 1, 87},  {2, 2, 44},  {2, 1, 62},
                          {1, 2, 62},  {-2, -1, 62}, {2, -2, 44}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << k.dx << ", " << k.dy << ")");
        EXPECT_NEAR(mask.At(c + k.dx, c + k.dy), k.alpha, 1);
    }
}

TEST(OutlineMaskTest, ACornerTexelReachesTheMaskEdgesAndAClearPictureLeavesItClear) {
    // Ink in the last texel: the copy moved right and down lands on the mask's last pixel.
    std::vector<std::uint8_t> corner(static_cast<std::size_t>(kWidth) * kHeight, 0);
    corner.back() = 255;
    const OutlineMask reaching(corner.data(), kWidth, kHeight, 1, kWidth, 2);
    EXPECT_EQ(reaching.At(reaching.Width() - 1, reaching.Height() - 3), 255);
    EXPECT_EQ(reaching.At(reaching.Width() - 3, reaching.Height() - 1), 255);
    EXPECT_EQ(reaching.At(0, 0), 0);

    const std::vector<std::uint8_t> clear(static_cast<std::size_t>(kWidth) * kHeight, 0);
    const OutlineMask none(clear.data(), kWidth, kHeight, 1, kWidth, 2);
    EXPECT_EQ(none.Width(), kWidth + 4);
    EXPECT_TRUE(std::all_of(none.Alpha().begin(), none.Alpha().end(), [](std::uint8_t a) { return a == 0; }));
}

TEST(OutlineMaskTest, ReadsTheAlphaByteOfWiderTexelsAndPaddedRows) {
    // The same picture as 4-byte texels with the alpha last and two spare bytes a row.
    const int rowBytes = kWidth * 4 + 2;
    std::vector<std::uint8_t> wide(static_cast<std::size_t>(rowBytes) * kHeight, 77);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) wide[static_cast<std::size_t>(y) * rowBytes + x * 4 + 3] = kGlyph[y * kWidth + x];
    const OutlineMask fromWide(wide.data() + 3, kWidth, kHeight, 4, rowBytes, 1.5f);
    const OutlineMask fromBytes(kGlyph.data(), kWidth, kHeight, 1, kWidth, 1.5f);
    EXPECT_EQ(fromWide.Alpha(), fromBytes.Alpha());
}

}  // namespace
}  // namespace outline_mask_test
}  // namespace platform
