/*
 * Fills one 256 by 256 page with mixed sizes, checking each spot granted against the page's edges
 * and all earlier spots, then checks that the full page refuses more and a reset one starts again
 * at its corner.
 */
#include "platform/sdl/shelf_packer.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace shelf_packer_test {
namespace {

struct PixelRect {
    int x, y, w, h;
    // Touching edges do not overlap: x 0 with width 100 and x 100 fail 100 < 100.
    bool Overlaps(const PixelRect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

TEST(ShelfPacker, PlacesWithoutOverlapInsideThePageUntilFull) {
    ShelfPacker packer(256, 256);
    std::vector<PixelRect> placed;
    const int sizes[][2] = {{100, 60}, {50, 40}, {120, 64}, {30, 30}, {256, 10}, {70, 90}, {60, 60}, {40, 20}};
    for (int round = 0; round < 10; ++round)
        for (auto& s : sizes) {
            auto spot = packer.Place(s[0], s[1]);
            // A refusal is no failure, as a smaller size may still fit.
            if (!spot) continue;
            PixelRect r{spot->x, spot->y, s[0], s[1]};
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.w, 256);
            EXPECT_LE(r.y + r.h, 256);
            for (const PixelRect& o : placed) EXPECT_FALSE(r.Overlaps(o)) << r.x << "," << r.y;
            placed.push_back(r);
        }
    // One round offers eight sizes, so later rounds must have placed some too.
    EXPECT_GT(placed.size(), 8u);
    EXPECT_FALSE(packer.Place(200, 200));  // full by now
    EXPECT_FALSE(packer.Place(300, 1));    // wider than the page
    packer.Reset();
    auto again = packer.Place(200, 200);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->x, 0);
    EXPECT_EQ(again->y, 0);
}

}  // namespace
}  // namespace shelf_packer_test
}  // namespace platform
