#include "platform/render/outline_mask.hpp"

#include "platform/core/vec2.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {
// The eight directions of the copies.
constexpr float kDiagonal = 0.70710678f;
constexpr std::array<Vec2, 8> kAround{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {kDiagonal, kDiagonal}, {-kDiagonal, kDiagonal},
                                       {kDiagonal, -kDiagonal}, {-kDiagonal, -kDiagonal}}};

// The texels [left, right] x [top, bottom] hold every texel that is not clear; none do when empty.
struct Ink {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool Empty() const { return right < left; }
};

// The picture's coverage in 0..1 with a clear border `border` texels wide, so that every read of a
// copy stays inside without a test per texel.
class PaddedPicture {
public:
    PaddedPicture(const std::uint8_t* alpha, int width, int height, int texelBytes, int rowBytes, int border)
        : border(border), stride(width + 2 * border),
          values(static_cast<std::size_t>(stride) * (height + 2 * border), 0.0f) {
        ink = {width, height, -1, -1};
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = alpha + static_cast<std::ptrdiff_t>(y) * rowBytes;
            float* to = &values[static_cast<std::size_t>(y + border) * stride + border];
            for (int x = 0; x < width; ++x) to[x] = static_cast<float>(row[x * texelBytes]) / 255.0f;
            int first = 0, last = width - 1;
            while (first < width && to[first] == 0) ++first;
            if (first == width) continue;
            while (to[last] == 0) --last;
            ink = {std::min(ink.left, first), std::min(ink.top, y), std::max(ink.right, last), y};
        }
    }
    // Texel (x, y) of the picture; x and y may reach `border` texels past its edges.
    const float* Row(int y) const { return &values[static_cast<std::size_t>(y + border) * stride + border]; }
    const Ink& InkBounds() const { return ink; }

private:
    int border;
    int stride;
    std::vector<float> values;
    Ink ink;
};
}  // namespace

int OutlineMask::MarginFor(float outlineWidth) {
    return static_cast<int>(std::ceil(std::abs(outlineWidth) - 1e-4f));
}

OutlineMask::OutlineMask(const std::uint8_t* source, int pictureWidth, int pictureHeight, int texelBytes, int rowBytes,
                         float outlineWidth)
    : margin(MarginFor(outlineWidth)), width(pictureWidth + 2 * margin), height(pictureHeight + 2 * margin) {
    // A mask pixel reads the picture up to a margin left of itself and a margin and a texel right of it.
    const PaddedPicture picture(source, pictureWidth, pictureHeight, texelBytes, rowBytes, 2 * margin + 1);
    // What the copies leave of whatever lies below, pixel by pixel.
    std::vector<float> uncovered(static_cast<std::size_t>(width) * height, 1.0f);
    // Only pixels that read an inked texel change: the rest read clear ones.
    const Ink& ink = picture.InkBounds();
    for (Vec2 direction : kAround) {
        if (ink.Empty()) break;
        // Mask pixel (x, y) reads the copy at picture position (x - margin - dx, y - margin - dy): between
        // the same four texels, with the same weights, everywhere.
        const float fromX = -static_cast<float>(margin) - direction.x * outlineWidth;
        const float fromY = -static_cast<float>(margin) - direction.y * outlineWidth;
        const int x0 = static_cast<int>(std::floor(fromX));
        const int y0 = static_cast<int>(std::floor(fromY));
        const float fx = fromX - static_cast<float>(x0);
        const float fy = fromY - static_cast<float>(y0);
        const float w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
        const int yFrom = std::max(0, ink.top - y0 - 1), yTo = std::min(height, ink.bottom - y0 + 1);
        const int xFrom = std::max(0, ink.left - x0 - 1), xTo = std::min(width, ink.right - x0 + 1);
        for (int y = yFrom; y < yTo; ++y) {
            const float* upper = picture.Row(y + y0) + x0;
            const float* lower = picture.Row(y + y0 + 1) + x0;
            float* left = &uncovered[static_cast<std::size_t>(y) * width];
            for (int x = xFrom; x < xTo; ++x) {
                const float a = w00 * upper[x] + w10 * upper[x + 1] + w01 * lower[x] + w11 * lower[x + 1];
                left[x] *= 1 - a;
            }
        }
    }
    alpha.resize(uncovered.size());
    // Rounded by hand: every value lies in 0..255, and lround's care for the rest costs more than the copies.
    for (std::size_t i = 0; i < uncovered.size(); ++i)
        alpha[i] = static_cast<std::uint8_t>((1 - uncovered[i]) * 255.0f + 0.5f);
}

}  // namespace platform
