#pragma once

#include "platform/core/color.hpp"

#include <cstdint>
#include <vector>

namespace platform {

// Pixels read back from a drawn frame: RGBA, 8 bits a channel, rows from the top of the picture.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    bool Empty() const { return width <= 0 || height <= 0; }
    // (x, y) from the top-left corner; the caller keeps them inside the picture.
    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    Color ColorAt(int x, int y) const {
        const std::uint8_t* p = At(x, y);
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
};

}  // namespace platform
