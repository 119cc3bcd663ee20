#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// The coverage of an outline around a picture: what eight copies of it cover, moved `outlineWidth`
// pixels along the axes and the diagonals. Copies of one colour blended one over another with
// coverages a_i leave 1 - prod(1 - a_i) of that colour on screen, so the eight of them can be drawn
// as this one picture in that colour. A copy at a fractional offset is read between texels, as a
// filtered draw of the picture at that offset reads it; beyond its edges the picture is clear.
class OutlineMask {
public:
    // `alpha` points at the alpha byte of the first texel; texels are `texelBytes` apart and rows
    // `rowBytes` apart.
    OutlineMask(const std::uint8_t* alpha, int width, int height, int texelBytes, int rowBytes, float outlineWidth);

    // Whole pixels the mask reaches past the picture on every side.
    static int MarginFor(float outlineWidth);

    int Margin() const { return margin; }
    int Width() const { return width; }
    int Height() const { return height; }
    // Row by row, Width() bytes a row; the picture's texel (x, y) lies under (x + Margin(), y + Margin()).
    const std::vector<std::uint8_t>& Alpha() const { return alpha; }
    std::uint8_t At(int x, int y) const { return alpha[static_cast<std::size_t>(y) * width + x]; }

private:
    int margin = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
};

}  // namespace platform
