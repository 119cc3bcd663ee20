/*
 * Reduces a picture's alpha bytes to two flags per cell, clear and solid, and tells whether a
 * block of texels is wholly one or the other. Painting and forgetting rewrite flags and pull a
 * stale mark up and left; the summed counts are redone from that mark, at once for a picture
 * described whole, otherwise at the next look-up. A look-up then needs four table entries, however
 * large the block. A cell with neither flag is mixed.
 */
#include "platform/render/alpha_coverage.hpp"

#include <algorithm>

namespace platform {

namespace {
constexpr std::uint8_t kClearCell = 1;
constexpr std::uint8_t kSolidCell = 2;

// Rounds up so that a part cell at the edge counts: 17 texels take 3 cells, 16 take 2, zero or
// fewer take none.
int CellsFor(int texels) { return (std::max(texels, 0) + AlphaCoverage::kCell - 1) / AlphaCoverage::kCell; }
}  // namespace

// Flags and sums all start at zero and so agree, which is why the stale marks start past the last
// cell. The extra row and column of sums stay zero, for blocks that begin at the picture's edge.
AlphaCoverage::AlphaCoverage(int width, int height)
    : width(std::max(width, 0)),
      height(std::max(height, 0)),
      cellsX(CellsFor(width)),
      cellsY(CellsFor(height)),
      cells(static_cast<std::size_t>(cellsX) * cellsY, 0),
      sums(static_cast<std::size_t>(cellsX + 1) * (cellsY + 1)),
      staleColumn(cellsX),
      staleRow(cellsY) {}

AlphaCoverage::AlphaCoverage(const std::uint8_t* alpha, int width, int height, int texelBytes, int rowBytes)
    : AlphaCoverage(width, height) {
    Paint(alpha, 0, 0, width, height, texelBytes, rowBytes);
    // Summed now, where the picture is described (maybe a worker thread), not at its first look-up.
    Accumulate();
}

AlphaCoverage AlphaCoverage::Opaque(int width, int height) {
    AlphaCoverage coverage(width, height);
    std::fill(coverage.cells.begin(), coverage.cells.end(), kSolidCell);
    coverage.Changed(0, 0);
    coverage.Accumulate();
    return coverage;
}

AlphaCoverage AlphaCoverage::Unknown(int width, int height) { return AlphaCoverage(width, height); }

// Whether the block holds every texel of the cell that lies inside the picture.
bool AlphaCoverage::CoversCell(int x0, int y0, int x1, int y1, int cx, int cy) const {
    // A cell cut off by the picture's edge needs only its inside texels: at width 20, a block
    // ending at 20 covers the cell that starts at 16.
    return x0 <= cx * kCell && std::min((cx + 1) * kCell, width) <= x1 && y0 <= cy * kCell &&
           std::min((cy + 1) * kCell, height) <= y1;
}

void AlphaCoverage::Paint(const std::uint8_t* alpha, int x, int y, int w, int h, int texelBytes, int rowBytes) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
    if (x0 >= x1 || y0 >= y1) return;
    const int cx0 = x0 / kCell, cy0 = y0 / kCell, cx1 = CellsFor(x1), cy1 = CellsFor(y1);
    // A cell the block holds whole starts clear and solid, and loses what one of its texels contradicts.
    for (int cy = cy0; cy < cy1; ++cy)
        for (int cx = cx0; cx < cx1; ++cx)
            if (CoversCell(x0, y0, x1, y1, cx, cy)) CellAt(cx, cy) = kClearCell | kSolidCell;
    for (int ty = y0; ty < y1; ++ty) {
        // Offsets count from the unclipped x and y, so a block placed at x = -3 is read from its
        // fourth texel on.
        const std::uint8_t* row = alpha + static_cast<std::ptrdiff_t>(ty - y) * rowBytes;
        std::uint8_t* rowCells = &CellAt(0, ty / kCell);
        // A cell's texels of this row at a time, without a branch per texel: they are all clear when
        // their alphas or'ed are 0, all opaque when and'ed they are 255.
        for (int tx = x0; tx < x1;) {
            const int cell = tx / kCell;
            const int end = std::min(x1, (cell + 1) * kCell);
            unsigned any = 0, all = 255;
            for (; tx < end; ++tx) {
                const unsigned a = row[static_cast<std::ptrdiff_t>(tx - x) * texelBytes];
                any |= a;
                all &= a;
            }
            // Flags are only taken away here, so a partly painted cell cannot gain one; that takes
            // a block covering it whole.
            if (any != 0) rowCells[cell] &= static_cast<std::uint8_t>(~kClearCell);
            if (all != 255) rowCells[cell] &= static_cast<std::uint8_t>(~kSolidCell);
        }
    }
    Changed(cx0, cy0);
}

void AlphaCoverage::Forget(int x, int y, int w, int h) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
    if (x0 >= x1 || y0 >= y1) return;
    for (int cy = y0 / kCell; cy < CellsFor(y1); ++cy)
        for (int cx = x0 / kCell; cx < CellsFor(x1); ++cx) CellAt(cx, cy) = 0;
    Changed(x0 / kCell, y0 / kCell);
}

void AlphaCoverage::Changed(int cx, int cy) {
    // One corner stands for all changes: (5, 1) and (2, 4) together make everything from (2, 1) on
    // stale.
    staleColumn = std::min(staleColumn, cx);
    staleRow = std::min(staleRow, cy);
}

void AlphaCoverage::Accumulate() const {
    const std::size_t stride = static_cast<std::size_t>(cellsX) + 1;
    for (int cy = staleRow; cy < cellsY; ++cy)
        for (int cx = staleColumn; cx < cellsX; ++cx) {
            const std::uint8_t fill = CellAt(cx, cy);
            // The loop order has these three neighbours up to date already; the diagonal is
            // subtracted because the other two both count it.
            const Counts& up = sums[cy * stride + cx + 1];
            const Counts& left = sums[(cy + 1) * stride + cx];
            const Counts& diagonal = sums[cy * stride + cx];
            Counts& at = sums[(cy + 1) * stride + cx + 1];
            at.clear = up.clear + left.clear - diagonal.clear + ((fill & kClearCell) ? 1 : 0);
            at.solid = up.solid + left.solid - diagonal.solid + ((fill & kSolidCell) ? 1 : 0);
        }
    staleColumn = cellsX;
    staleRow = cellsY;
}

AlphaCoverage::Fill AlphaCoverage::Of(int x0, int y0, int x1, int y1) const {
    x0 = std::clamp(x0, 0, width);
    x1 = std::clamp(x1, 0, width);
    y0 = std::clamp(y0, 0, height);
    y1 = std::clamp(y1, 0, height);
    if (x0 >= x1 || y0 >= y1) return Fill::Clear;
    if (staleRow < cellsY && staleColumn < cellsX) Accumulate();
    const int cx0 = x0 / kCell, cy0 = y0 / kCell;
    // The block grows to whole cells: texels 5 to 9 are judged as 0 to 16, so outside texels can
    // only turn the answer to Mixed.
    const int cx1 = CellsFor(x1), cy1 = CellsFor(y1);
    const int cellCount = (cx1 - cx0) * (cy1 - cy0);
    const Counts &a = Sum(cx1, cy1), &b = Sum(cx0, cy1), &c = Sum(cx1, cy0), &d = Sum(cx0, cy0);
    if (a.clear - b.clear - c.clear + d.clear == cellCount) return Fill::Clear;
    if (a.solid - b.solid - c.solid + d.solid == cellCount) return Fill::Solid;
    return Fill::Mixed;
}

}  // namespace platform
