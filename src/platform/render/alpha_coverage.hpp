#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Where a picture is fully transparent and where fully opaque, in cells of kCell x kCell texels, so that
// a drawer can ask of any block of texels whether drawing it changes nothing or hides what lies below.
// Answers are conservative: a block is Clear or Solid only when every texel in it is. A picture whose
// texels are written a block at a time (an atlas page) is followed block by block with Paint. A look-up
// after a change brings the coverage up to date, so look-ups are for one thread at a time.
class AlphaCoverage {
public:
    static constexpr int kCell = 8;
    enum class Fill { Clear, Solid, Mixed };

    // `alpha` points at the alpha byte of the first texel; texels are `texelBytes` apart and rows
    // `rowBytes` apart.
    AlphaCoverage(const std::uint8_t* alpha, int width, int height, int texelBytes, int rowBytes);
    // A picture without an alpha channel: opaque everywhere.
    static AlphaCoverage Opaque(int width, int height);
    // A picture whose texels are not known (a texture made without pixels): Mixed everywhere until
    // painted.
    static AlphaCoverage Unknown(int width, int height);

    // The texels [x, x + w) x [y, y + h) now hold `alpha`, laid out as for the constructor from the
    // block's first texel. Only the cells the block touches are looked at again; a cell it covers in
    // part keeps no more than both its other texels and the new ones allow.
    void Paint(const std::uint8_t* alpha, int x, int y, int w, int h, int texelBytes, int rowBytes);
    // The texels [x, x + w) x [y, y + h) may now hold anything: every cell they touch is Mixed.
    void Forget(int x, int y, int w, int h);

    int Width() const { return width; }
    int Height() const { return height; }
    // The texels [x0, x1) x [y0, y1), clamped to the picture; an empty block is Clear.
    Fill Of(int x0, int y0, int x1, int y1) const;

private:
    AlphaCoverage(int width, int height);
    // How many of the cells [0, cx) x [0, cy) are clear and how many solid: a summed-area table, both
    // counts side by side so that a look-up reads each corner once.
    struct Counts {
        int clear = 0;
        int solid = 0;
    };
    const Counts& Sum(int cx, int cy) const { return sums[static_cast<std::size_t>(cy) * (cellsX + 1) + cx]; }
    std::uint8_t CellAt(int cx, int cy) const { return cells[static_cast<std::size_t>(cy) * cellsX + cx]; }
    std::uint8_t& CellAt(int cx, int cy) { return cells[static_cast<std::size_t>(cy) * cellsX + cx]; }
    bool CoversCell(int x0, int y0, int x1, int y1, int cx, int cy) const;
    // The cells from (cx, cy) right and down changed: the sums that count them are out of date.
    void Changed(int cx, int cy);
    // Sums again what changed since it last ran: when a whole picture is described, and at a look-up,
    // once for every block painted in between (an atlas page takes many pictures before it is drawn).
    // Only the sums right of and below the first changed cell count changed cells.
    void Accumulate() const;

    int width = 0;
    int height = 0;
    int cellsX = 0;
    int cellsY = 0;
    std::vector<std::uint8_t> cells;  // per cell: whether it may still be called clear, and solid
    mutable std::vector<Counts> sums;
    mutable int staleColumn = 0;  // the sums from this column and row of cells on are out of date
    mutable int staleRow = 0;
};

}  // namespace platform
