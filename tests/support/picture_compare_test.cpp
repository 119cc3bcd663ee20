// The picture comparison the reference screenshots are checked with.
#include "support/picture_compare.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace picture_compare_test {
namespace {

using platform::PixelBuffer;
using testsupport::PictureDifference;
using testsupport::PictureTolerance;

// A 4x2 picture whose pixels all differ, so that any misplaced pixel shows.
PixelBuffer Fixture() {
    PixelBuffer p;
    p.width = 4;
    p.height = 2;
    // Red climbs from 0 to 210 while green falls from 200 to 60, so no value wraps in its byte.
    for (int i = 0; i < 8; ++i) p.rgba.insert(p.rgba.end(), {std::uint8_t(i * 30), std::uint8_t(200 - i * 20), 7, 255});
    return p;
}

TEST(PictureCompare, CountsPixelsBeyondTheChannelToleranceAgainstTheAllowedFraction) {
    struct Case {
        const char* label;
        // The byte index is pixel * 4 + channel: 5 is the green of pixel 1, 11 the alpha of pixel
        // 2 and 28 the red of pixel 7.
        std::vector<std::pair<std::size_t, int>> changes;  // (byte index, amount added)
        PictureTolerance tolerance;
        bool matches;
        std::size_t differing;
    };
    // One pixel in eight is 0.125, which a double holds exactly, so the cases at the limit do not
    // hang on rounding.
    const Case cases[] = {
        {"identical", {}, {0, 0}, true, 0},
        {"at the channel tolerance", {{0, 8}, {5, -8}}, {8, 0}, true, 0},
        {"one past it, no pixel allowed", {{0, 9}}, {8, 0}, false, 1},
        {"one past it, one pixel in eight allowed", {{0, 9}}, {8, 0.125}, true, 1},
        {"two channels of one pixel count once", {{4, 20}, {6, 20}}, {8, 0.125}, true, 1},
        {"alpha counts", {{11, -30}}, {8, 0}, false, 1},
        {"two pixels, one allowed", {{0, 9}, {28, 9}}, {8, 0.125}, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PixelBuffer changed = Fixture();
        // The cast would wrap outside 0 to 255, turning a small change into a large one; the
        // amounts above stay inside, for example 255 - 30 = 225 and 210 + 9 = 219.
        for (auto [at, amount] : c.changes) changed.rgba[at] = std::uint8_t(changed.rgba[at] + amount);
        PictureDifference d = PictureDifference::Of(changed, Fixture(), c.tolerance);
        EXPECT_EQ(d.Matches(), c.matches) << d.Describe();
        EXPECT_EQ(d.Differing(), c.differing);
        EXPECT_DOUBLE_EQ(d.Fraction(), c.differing / 8.0);
    }
}

// An edge a pixel to the side matches with a shift of one, and only with it.
TEST(PictureCompare, AShiftLetsAnEdgeStandAPixelAside) {
    // Draws a one-pixel-wide red bar down a picture that is otherwise all zero, alpha included.
    auto bar = [](int column) {
        PixelBuffer p;
        p.width = 6;
        p.height = 3;
        p.rgba.assign(6 * 3 * 4, 0);
        for (int y = 0; y < 3; ++y) p.rgba[(static_cast<std::size_t>(y) * 6 + column) * 4] = 255;
        return p;
    };
    // Both columns 2 and 3 differ in each of the 3 rows, which makes 6. With a shift of 1 the red
    // pixels find the bar next door, and the zero pixels of column 3 find a zero neighbour.
    EXPECT_EQ(PictureDifference::Of(bar(2), bar(3), {8, 0, 0}).Differing(), 6u);
    EXPECT_TRUE(PictureDifference::Of(bar(2), bar(3), {8, 0, 1}).Matches());
    // The bar at column 2 can look only at columns 1 to 3, all zero in the expected picture, so
    // its 3 pixels fail and the allowed fraction of 0 is exceeded.
    const PictureDifference twoAside = PictureDifference::Of(bar(2), bar(4), {8, 0, 1});
    EXPECT_FALSE(twoAside.Matches());
    EXPECT_EQ(twoAside.LargestChannelDifference(), 255);
}

TEST(PictureCompare, PicturesOfDifferentSizesNeverMatch) {
    PixelBuffer wide = Fixture();
    PixelBuffer tall = Fixture();
    tall.width = 2;
    tall.height = 4;  // the same bytes, another shape
    // This tolerance would accept any content, as no channel can differ by more than 255 and every
    // pixel may fail, so the mismatch can come from the shape alone.
    PictureDifference d = PictureDifference::Of(wide, tall, {255, 1});
    EXPECT_FALSE(d.Matches());
    EXPECT_EQ(d.Fraction(), 1);
    EXPECT_NE(d.Describe().find("4x2 against 2x4"), std::string::npos) << d.Describe();
}

TEST(PictureCompare, MirrorsLeftToRightAndCutsRows) {
    const PixelBuffer p = Fixture();
    const PixelBuffer m = testsupport::Mirrored(p);
    ASSERT_EQ(m.width, 4);
    ASSERT_EQ(m.height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(std::vector<std::uint8_t>(m.At(x, y), m.At(x, y) + 4),
                      std::vector<std::uint8_t>(p.At(3 - x, y), p.At(3 - x, y) + 4)) << x << "," << y;
    // Mirroring twice must give the original back; the default tolerance allows no difference at
    // all.
    EXPECT_TRUE(PictureDifference::Of(testsupport::Mirrored(m), p, {}).Matches());

    const PixelBuffer second = testsupport::Rows(p, 1, 1);
    ASSERT_EQ(second.height, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(second.At(0, 0), second.At(0, 0) + 4),
              std::vector<std::uint8_t>(p.At(0, 1), p.At(0, 1) + 4));
    // Rows 1 and 2 are asked for, but the last row of this picture is row 1.
    EXPECT_THROW(testsupport::Rows(p, 1, 2), std::out_of_range);
}

}  // namespace
}  // namespace picture_compare_test
