#pragma once

#include "platform/render/alpha_coverage.hpp"
#include "platform/render/render_backend.hpp"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace platform {

// One batch of triangles as a backend receives it.
struct TriangleBatch {
    TextureId texture = kNoTexture;
    std::span<const Vertex> vertices;
    std::span<const int> indices;
};

// Plans the fill of a whole frame so that the same picture costs fewer pixels. The screen is cut into
// kTile x kTile tiles; an upright rectangle (two triangles, its picture mapped straight onto it) is
// left out of every tile where it is fully transparent, or where a rectangle drawn after it covers the
// tile with fully opaque texels, and drawn without blending where it is that topmost opaque one (a
// fully opaque texel blended replaces what lies below exactly). Batches holding anything else are
// drawn as they came, and hide nothing.
//
// Each batch that is cut becomes at most two: its opaque parts, then the rest, still in the frame's
// order. Cut edges fall on tile borders, which no pixel centre lies on, so every pixel is filled by the
// same rectangle as before; the corners of a cut carry texture coordinates and colours interpolated
// along the rectangle, which the rasteriser would have interpolated to the same values.
class FillPlan {
public:
    static constexpr int kTile = 16;
    static constexpr std::size_t kBlock = 4;  // tiles a side, looked at together first

    struct Batch {
        TextureId texture = kNoTexture;
        bool opaque = false;  // replaces the pixels it fills: draw it without blending
        std::span<const Vertex> vertices;
        std::span<const int> indices;
    };
    // The coverage of a texture whose texture coordinates 0..1 span the whole picture (for an atlas page,
    // the whole page, each rectangle showing a part of it); null when unknown.
    using CoverageOf = std::function<const AlphaCoverage*(TextureId)>;

    // The batches stay valid until the next Plan; they may point into `frame`.
    void Plan(std::span<const TriangleBatch> frame, int width, int height, const CoverageOf& coverage);
    const std::vector<Batch>& Batches() const { return planned; }

    // The on-screen area of the rectangles that were cut, before and after: what the plan saved.
    std::int64_t PixelsBefore() const { return pixelsBefore; }
    std::int64_t PixelsAfter() const { return pixelsAfter; }

private:
    enum class TileFill : std::uint8_t { Clear, Solid, Mixed };
    // An upright rectangle of the frame, its corners in the order top-left, top-right, bottom-right,
    // bottom-left on screen.
    struct Piece {
        int batch = 0;
        float left = 0, top = 0, right = 0, bottom = 0;
        Vertex corners[4];
        int tileX0 = 0, tileY0 = 0, tileX1 = 0, tileY1 = 0;
        std::size_t firstTile = 0;  // into tileFills, row by row over its tiles
    };
    struct Rect {
        int tileX0, tileX1, tileY0, tileY1;
        bool opaque;
    };
    struct Output {
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };

    bool CollectPieces(const TriangleBatch& batch, int index);
    struct TileSpan {
        bool empty = false;
        bool whole = false;
        int texel0 = 0;
        int texel1 = 0;
    };
    static void SpanTiles(float from, float to, float uvFrom, float uvTo, int firstTile, int endTile, int limit,
                          int texels, std::vector<TileSpan>& spans);
    void ClassifyTiles(std::span<const TriangleBatch> frame, const CoverageOf& coverage);
    void ClassifyBlock(int pieceIndex, const AlphaCoverage* coverage, bool textured, std::size_t bx, std::size_t by);
    void EmitBatch(std::span<const TriangleBatch> frame, int batch, std::size_t firstPiece, std::size_t endPiece);
    void EmitPiece(int pieceIndex, Output& opaque, Output& blended);
    bool BlendedEverywhere(int pieceIndex) const;
    void EmitRect(const Piece& piece, const Rect& rect, Output& into);
    Output& NextOutput();

    int width = 0;
    int height = 0;
    int tilesX = 0;
    int tilesY = 0;
    std::vector<Piece> pieces;
    std::vector<std::size_t> firstPiece;  // per batch, into pieces; a batch without pieces is not cut
    std::vector<TileFill> tileFills;
    std::vector<int> floors;  // per screen tile: the last piece that covers it opaquely, or -1
    std::vector<TileSpan> columns;  // scratch, kept for its capacity
    std::vector<TileSpan> rows;
    std::vector<Rect> row;  // scratch of EmitPiece, kept for their capacity
    std::vector<Rect> next;
    std::vector<Rect> open;
    std::vector<Rect> done;
    std::vector<Output> outputs;
    std::size_t outputsUsed = 0;
    std::vector<Batch> planned;
    std::int64_t pixelsBefore = 0;
    std::int64_t pixelsAfter = 0;
};

}  // namespace platform
