#include "platform/render/alpha_coverage.hpp"

#include <algorithm>

namespace platform {

namespace {
constexpr std::uint8_t kClearCell = 1;
constexpr std::uint8_t kSolidCell = 2;

int CellsFor(int texels) { return (std::max(texels, 0) + AlphaCoverage::kCell - 1) / AlphaCoverage::kCell; }
}  // namespace

AlphaCoverage::AlphaCoverage(int width, int height)
    : width(std::max(width, 0)), height(std::max(height, 0)), cellsX(CellsFor(width)), cellsY(CellsFor(height)) {}

AlphaCoverage::AlphaCoverage(const std::uint8_t* alpha, int width, int height, int texelBytes, int rowBytes)
    : AlphaCoverage(width, height) {
    // Each cell starts clear and solid, and loses what one of its texels contradicts.
    std::vector<std::uint8_t> cellFill(static_cast<std::size_t>(cellsX) * cellsY, kClearCell | kSolidCell);
    for (int y = 0; y < this->height; ++y) {
        const std::uint8_t* row = alpha + static_cast<std::ptrdiff_t>(y) * rowBytes;
        std::uint8_t* cells = &cellFill[static_cast<std::size_t>(y / kCell) * cellsX];
        for (int x = 0; x < this->width; ++x) {
            const std::uint8_t a = row[static_cast<std::ptrdiff_t>(x) * texelBytes];
            if (a != 0) cells[x / kCell] &= static_cast<std::uint8_t>(~kClearCell);
            if (a != 255) cells[x / kCell] &= static_cast<std::uint8_t>(~kSolidCell);
        }
    }
    Accumulate(cellFill);
}

AlphaCoverage AlphaCoverage::Opaque(int width, int height) {
    AlphaCoverage coverage(width, height);
    coverage.Accumulate(std::vector<std::uint8_t>(static_cast<std::size_t>(coverage.cellsX) * coverage.cellsY, kSolidCell));
    return coverage;
}

void AlphaCoverage::Accumulate(const std::vector<std::uint8_t>& cellFill) {
    const std::size_t stride = static_cast<std::size_t>(cellsX) + 1;
    sums.assign(stride * (cellsY + 1), Counts{});
    for (int cy = 0; cy < cellsY; ++cy)
        for (int cx = 0; cx < cellsX; ++cx) {
            const std::uint8_t fill = cellFill[static_cast<std::size_t>(cy) * cellsX + cx];
            const Counts& up = sums[cy * stride + cx + 1];
            const Counts& left = sums[(cy + 1) * stride + cx];
            const Counts& diagonal = sums[cy * stride + cx];
            Counts& at = sums[(cy + 1) * stride + cx + 1];
            at.clear = up.clear + left.clear - diagonal.clear + ((fill & kClearCell) ? 1 : 0);
            at.solid = up.solid + left.solid - diagonal.solid + ((fill & kSolidCell) ? 1 : 0);
        }
}

AlphaCoverage::Fill AlphaCoverage::Of(int x0, int y0, int x1, int y1) const {
    x0 = std::clamp(x0, 0, width);
    x1 = std::clamp(x1, 0, width);
    y0 = std::clamp(y0, 0, height);
    y1 = std::clamp(y1, 0, height);
    if (x0 >= x1 || y0 >= y1) return Fill::Clear;
    const int cx0 = x0 / kCell, cy0 = y0 / kCell;
    const int cx1 = CellsFor(x1), cy1 = CellsFor(y1);
    const int cells = (cx1 - cx0) * (cy1 - cy0);
    const Counts &a = Sum(cx1, cy1), &b = Sum(cx0, cy1), &c = Sum(cx1, cy0), &d = Sum(cx0, cy0);
    if (a.clear - b.clear - c.clear + d.clear == cells) return Fill::Clear;
    if (a.solid - b.solid - c.solid + d.solid == cells) return Fill::Solid;
    return Fill::Mixed;
}

}  // namespace platform
