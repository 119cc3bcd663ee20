#pragma once

#include "platform/render/pixel_buffer.hpp"

#include <cstddef>
#include <string>

namespace testsupport {

// How far two pictures of the same scene may differ and still count as the same: a pixel matches when
// none of its channels differs by more than `channel` (0-255) from the other picture's pixel at the
// same place, or from one at most `shift` pixels away across or down (edges that two rasterisers, or
// a picture and its mirror image, place a pixel apart); the pictures match when no more than
// `fraction` of their pixels fail to.
struct PictureTolerance {
    int channel = 0;
    double fraction = 0;
    int shift = 0;
};

// What a comparison of two pictures found.
class PictureDifference {
public:
    // Compares every pixel of `actual` with the one at the same place in `expected`; pictures of
    // different sizes never match.
    static PictureDifference Of(const platform::PixelBuffer& actual, const platform::PixelBuffer& expected,
                                PictureTolerance tolerance);

    bool SameSize() const { return sameSize; }
    std::size_t Differing() const { return differing; }
    // The share of the pixels beyond the channel tolerance; 1 for pictures of different sizes.
    double Fraction() const;
    // The largest difference of one channel between pixels at the same place.
    int LargestChannelDifference() const { return largest; }
    // Same size, and no more of the pixels beyond the channel tolerance than the fraction allows.
    bool Matches() const;
    // "312 of 129600 pixels (0.24 %, 0.50 % allowed) differ by more than 8 within 1 pixels, the most by
    // 97 in place", or the two sizes.
    std::string Describe() const;

private:
    bool sameSize = false;
    PictureTolerance tolerance;
    std::size_t pixels = 0;
    std::size_t differing = 0;
    int largest = 0;
    std::string sizes;
};

// The picture mirrored left to right.
platform::PixelBuffer Mirrored(const platform::PixelBuffer& picture);
// The rows [top, top + count) of the picture, rows counted from the top.
platform::PixelBuffer Rows(const platform::PixelBuffer& picture, int top, int count);
// The columns [left, left + count) of the picture, columns counted from the left.
platform::PixelBuffer Columns(const platform::PixelBuffer& picture, int left, int count);

}  // namespace testsupport
