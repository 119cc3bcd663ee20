#include "platform/render/alpha_coverage.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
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

// A page of 30x20 texels (the last column of cells 6 wide, the last row 4 high) known only where blocks
// were painted into it: the blocks' alphas, 4 bytes a texel, alpha last.
struct Block {
    int x, y, w, h;
    std::uint8_t alpha;
};

void PaintAll(AlphaCoverage& page, std::initializer_list<Block> blocks) {
    for (const Block& b : blocks) {
        std::vector<std::uint8_t> texels(static_cast<std::size_t>(b.w) * b.h * 4, b.alpha);
        page.Paint(texels.data() + 3, b.x, b.y, b.w, b.h, 4, b.w * 4);
    }
}

TEST(AlphaCoverage, APageIsKnownCellByCellWherePaintedWhole) {
    AlphaCoverage page = AlphaCoverage::Unknown(30, 20);
    PaintAll(page, {{0, 0, 16, 8, 255},    // two opaque cells
                    {16, 0, 8, 8, 0},      // a clear one beside them
                    {0, 8, 8, 8, 0},       // clear, then half of it opaque: both in one cell
                    {0, 8, 4, 8, 255},
                    {8, 8, 8, 8, 0},       // clear, then a clear texel painted again: still clear
                    {9, 9, 1, 1, 0},
                    {16, 8, 8, 8, 255},    // opaque, then one texel forgotten
                    {24, 12, 9, 9, 255},   // reaching out of the page: the corner cell, 6x4 texels, whole
                    {24, 0, 4, 8, 0}});    // half a cell never painted before
    EXPECT_EQ(page.Of(16, 8, 24, 16), Fill::Solid);
    page.Forget(19, 9, 1, 1);
    EXPECT_EQ(page.Width(), 30);
    EXPECT_EQ(page.Height(), 20);
    struct Case {
        int x0, y0, x1, y1;
        Fill expected;
    } cases[] = {
        {0, 0, 16, 8, Fill::Solid},    {16, 0, 24, 8, Fill::Clear},  {0, 0, 24, 8, Fill::Mixed},
        {4, 8, 8, 16, Fill::Mixed},    {8, 8, 16, 16, Fill::Clear},  {16, 8, 24, 16, Fill::Mixed},
        {24, 16, 30, 20, Fill::Solid}, {24, 0, 28, 4, Fill::Mixed},  {0, 16, 8, 20, Fill::Mixed},
        {3, 3, 5, 5, Fill::Solid},     {-9, -9, 2, 2, Fill::Solid},  {16, 0, 16, 20, Fill::Clear},
    };
    for (const Case& c : cases)
        EXPECT_EQ(page.Of(c.x0, c.y0, c.x1, c.y1), c.expected) << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1;
}

TEST(AlphaCoverage, APicturePaintedInBlocksAlongCellBordersIsThePictureMadeWhole) {
    const Picture picture;
    const AlphaCoverage whole = picture.Coverage();
    AlphaCoverage pieces = AlphaCoverage::Unknown(Picture::kWidth, Picture::kHeight);
    // Blocks of whole cells, in an order that paints the lower rows before the upper ones.
    const int blocks[][4] = {{8, 8, 16, 8}, {0, 8, 8, 8}, {0, 0, 16, 8}, {16, 0, 8, 8}};
    for (const auto& b : blocks)
        pieces.Paint(picture.bytes.data() + 3 + b[1] * Picture::kRowBytes + b[0] * 4, b[0], b[1], b[2], b[3], 4,
                     Picture::kRowBytes);
    for (int y0 = 0; y0 < Picture::kHeight; y0 += 3)
        for (int x0 = 0; x0 < Picture::kWidth; x0 += 3)
            for (int size : {1, 5, 11})
                EXPECT_EQ(pieces.Of(x0, y0, x0 + size, y0 + size), whole.Of(x0, y0, x0 + size, y0 + size))
                    << x0 << "," << y0 << " size " << size;
}

}  // namespace
}  // namespace alpha_coverage_test
}  // namespace platform
