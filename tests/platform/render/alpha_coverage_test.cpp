#include "platform/render/alpha_coverage.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace platform {
namespace alpha_coverage_test {
namespace {

using Fill = AlphaCoverage::Fill;

// A 24x16 picture in 4-byte texels (alpha last) with rows padded to 100 bytes: columns 0-7 clear,
// 8-15 opaque, 16-23 clear but for one half-transparent texel at (20, 3).
struct Picture {
    static constexpr int kWidth = 24, kHeight = 16, kRowBytes = 100;
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kRowBytes * kHeight, 0x55);

    Picture() {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) Alpha(x, y) = x >= 8 && x < 16 ? 255 : 0;
        Alpha(20, 3) = 128;
    }
    std::uint8_t& Alpha(int x, int y) { return bytes[y * kRowBytes + x * 4 + 3]; }
    AlphaCoverage Coverage() const { return AlphaCoverage(bytes.data() + 3, kWidth, kHeight, 4, kRowBytes); }
};

TEST(AlphaCoverage, TellsClearSolidAndMixedBlocksOfTexels) {
    const AlphaCoverage coverage = Picture().Coverage();
    struct Case {
        int x0, y0, x1, y1;
        Fill expected;
    } cases[] = {
        {0, 0, 8, 16, Fill::Clear},      // the clear columns
        {8, 0, 16, 16, Fill::Solid},     // the opaque ones
        {2, 1, 6, 4, Fill::Clear},       // inside one cell
        {9, 5, 10, 6, Fill::Solid},      // one texel
        {6, 0, 10, 4, Fill::Mixed},      // across clear and opaque
        {16, 8, 24, 16, Fill::Clear},    // below the half-transparent texel
        {16, 0, 24, 8, Fill::Mixed},     // holding it
        {21, 0, 24, 3, Fill::Mixed},     // beside it, but in its cell: answers are by whole cells
        {-50, -50, 4, 4, Fill::Clear},   // clamped to the picture
        {12, 4, 400, 400, Fill::Mixed},  // clamped, across opaque and clear
        {5, 5, 5, 9, Fill::Clear},       // empty
    };
    for (const Case& c : cases)
        EXPECT_EQ(coverage.Of(c.x0, c.y0, c.x1, c.y1), c.expected) << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1;
}

TEST(AlphaCoverage, OneTexelChangesItsWholeCell) {
    Picture picture;
    picture.Alpha(12, 12) = 254;
    const AlphaCoverage coverage = picture.Coverage();
    EXPECT_EQ(coverage.Of(8, 8, 16, 16), Fill::Mixed);
    EXPECT_EQ(coverage.Of(8, 0, 16, 8), Fill::Solid);
}

TEST(AlphaCoverage, APictureWithoutAlphaIsSolidEverywhere) {
    const AlphaCoverage coverage = AlphaCoverage::Opaque(30, 7);
    EXPECT_EQ(coverage.Width(), 30);
    EXPECT_EQ(coverage.Height(), 7);
    EXPECT_EQ(coverage.Of(0, 0, 30, 7), Fill::Solid);
    EXPECT_EQ(coverage.Of(29, 6, 31, 9), Fill::Solid);
}

}  // namespace
}  // namespace alpha_coverage_test
}  // namespace platform
