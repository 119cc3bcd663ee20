/*
 * Compares two RGBA pictures pixel by pixel and cuts or mirrors pictures for such comparisons.
 * PictureDifference::Of does all the counting and keeps the tolerance with the result, so
 * Fraction, Matches and Describe work from stored numbers and need no pictures. Mirrored, Rows and
 * Columns return new pictures and leave their input alone; they rely on rows being stored top to
 * bottom without gaps, four bytes a pixel.
 */
#include "support/picture_compare.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace testsupport {

namespace {

// The largest channel difference between pixel (x, y) of `a` and pixel (u, v) of `b`.
int ChannelDifference(const platform::PixelBuffer& a, int x, int y, const platform::PixelBuffer& b, int u, int v) {
    const std::uint8_t* p = a.At(x, y);
    const std::uint8_t* q = b.At(u, v);
    int worst = 0;
    // Alpha is the fourth channel and counts like the colours.
    for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(p[c]) - int(q[c])));
    return worst;
}

// Whether a pixel of `b` within `shift` of (x, y) is within the channel tolerance of `a`'s pixel there.
bool MatchesNearby(const platform::PixelBuffer& a, int x, int y, const platform::PixelBuffer& b,
                   const PictureTolerance& tolerance) {
    // The window is clipped to the picture, so with a shift of 1 a corner pixel has 4 candidates
    // instead of 9.
    for (int v = std::max(0, y - tolerance.shift); v <= std::min(b.height - 1, y + tolerance.shift); ++v)
        for (int u = std::max(0, x - tolerance.shift); u <= std::min(b.width - 1, x + tolerance.shift); ++u)
            if (ChannelDifference(a, x, y, b, u, v) <= tolerance.channel) return true;
    return false;
}

std::string SizeText(const platform::PixelBuffer& p) { return std::to_string(p.width) + "x" + std::to_string(p.height); }
}  // namespace

PictureDifference PictureDifference::Of(const platform::PixelBuffer& actual, const platform::PixelBuffer& expected,
                                        PictureTolerance tolerance) {
    PictureDifference d;
    d.tolerance = tolerance;
    d.sameSize = actual.width == expected.width && actual.height == expected.height;
    if (!d.sameSize) {
        // The counts stay at zero from here on; sameSize is what tells this result from a perfect
        // match.
        d.sizes = SizeText(actual) + " against " + SizeText(expected);
        return d;
    }
    // Widened before multiplying, so the product is not computed in int.
    d.pixels = static_cast<std::size_t>(actual.width) * actual.height;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x) {
            const int worst = ChannelDifference(actual, x, y, expected, x, y);
            // Taken in place before any shift is considered, so it can be large even when every
            // pixel matches.
            d.largest = std::max(d.largest, worst);
            // Only pixels that fail in place pay for the search. It runs from actual to expected,
            // so swapping the pictures can change the count.
            if (worst > tolerance.channel && !(tolerance.shift > 0 && MatchesNearby(actual, x, y, expected, tolerance)))
                ++d.differing;
        }
    return d;
}

double PictureDifference::Fraction() const {
    if (!sameSize) return 1;
    // Two empty pictures count as equal, and the division by zero is avoided.
    return pixels == 0 ? 0 : static_cast<double>(differing) / static_cast<double>(pixels);
}

// sameSize is tested as well because an allowed fraction of 1 would otherwise accept the 1 that
// Fraction gives for different sizes.
bool PictureDifference::Matches() const { return sameSize && Fraction() <= tolerance.fraction; }

std::string PictureDifference::Describe() const {
    if (!sameSize) return "pictures of different sizes: " + sizes;
    char text[240];
    std::snprintf(text, sizeof text,
                  "%zu of %zu pixels (%.2f %%, %.2f %% allowed) differ by more than %d within %d pixels, the most by %d in place",
                  differing, pixels, Fraction() * 100, tolerance.fraction * 100, tolerance.channel, tolerance.shift, largest);
    return text;
}

platform::PixelBuffer Mirrored(const platform::PixelBuffer& picture) {
    // The copy supplies size and storage; each pixel is then overwritten from the untouched input.
    // With width 4, column 0 takes column 3.
    platform::PixelBuffer out = picture;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            std::copy_n(picture.At(picture.width - 1 - x, y), 4,
                        &out.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4]);
    return out;
}

platform::PixelBuffer Rows(const platform::PixelBuffer& picture, int top, int count) {
    if (top < 0 || count < 0 || top + count > picture.height) throw std::out_of_range("rows outside the picture");
    platform::PixelBuffer out;
    out.width = picture.width;
    out.height = count;
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
    // Rows lie one after another, so one byte range holds them all. With width 4 a row is 16
    // bytes, and top 1 with count 1 takes bytes 16 up to 32.
    out.rgba.assign(picture.rgba.begin() + static_cast<std::ptrdiff_t>(top * rowBytes),
                    picture.rgba.begin() + static_cast<std::ptrdiff_t>((top + count) * rowBytes));
    return out;
}

platform::PixelBuffer Columns(const platform::PixelBuffer& picture, int left, int count) {
    if (left < 0 || count < 0 || left + count > picture.width) throw std::out_of_range("columns outside the picture");
    platform::PixelBuffer out;
    out.width = count;
    out.height = picture.height;
    out.rgba.reserve(static_cast<std::size_t>(count) * picture.height * 4);
    // Columns are not contiguous, so each row gives its own piece: left 1 and count 2 take 8 bytes
    // starting at byte 4 of the row.
    for (int y = 0; y < picture.height; ++y)
        out.rgba.insert(out.rgba.end(), picture.At(left, y), picture.At(left, y) + static_cast<std::ptrdiff_t>(count) * 4);
    return out;
}

}  // namespace testsupport
