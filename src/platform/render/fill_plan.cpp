#include "platform/render/fill_plan.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The value at `t` of the way from a to b; the ends are a and b themselves, so that a cut along an
// edge of the rectangle keeps that edge's very values.
float Lerp(float a, float b, double t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    return static_cast<float>(a + (static_cast<double>(b) - a) * t);
}

Color Lerp(const Color& a, const Color& b, double t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// A corner on the rectangle's edges, interpolated from the corners along each axis. Texture
// coordinates and colours vary along one axis each, so the two steps commute.
Vertex At(const Vertex (&c)[4], double tx, double ty) {
    const Vertex& tl = c[0];
    const Vertex& tr = c[1];
    const Vertex& br = c[2];
    const Vertex& bl = c[3];
    Vertex v;
    v.position = {Lerp(tl.position.x, tr.position.x, tx), Lerp(tl.position.y, bl.position.y, ty)};
    v.uv = {Lerp(tl.uv.x, tr.uv.x, tx), Lerp(tl.uv.y, bl.uv.y, ty)};
    v.color = Lerp(Lerp(tl.color, tr.color, tx), Lerp(bl.color, br.color, tx), ty);
    return v;
}

bool Opaque(const Vertex (&c)[4]) {
    return std::all_of(std::begin(c), std::end(c), [](const Vertex& v) { return v.color.a >= 1; });
}

// The four corners of an upright rectangle drawn as (0, 1, 2) and (0, 2, 3), reordered top-left,
// top-right, bottom-right, bottom-left, when its picture and colours vary along one axis each.
bool UprightRectangle(const Vertex* q, Vertex (&corners)[4]) {
    const bool edgesUpright = q[0].position.y == q[1].position.y && q[2].position.y == q[3].position.y &&
                              q[0].position.x == q[3].position.x && q[1].position.x == q[2].position.x;
    const bool pictureUpright = q[0].uv.y == q[1].uv.y && q[2].uv.y == q[3].uv.y && q[0].uv.x == q[3].uv.x &&
                                q[1].uv.x == q[2].uv.x;
    const bool coloursSeparate =
        (q[0].color == q[1].color && q[2].color == q[3].color) || (q[0].color == q[3].color && q[1].color == q[2].color);
    if (!edgesUpright || !pictureUpright || !coloursSeparate) return false;
    if (!(std::isfinite(q[0].position.x) && std::isfinite(q[0].position.y) && std::isfinite(q[2].position.x) &&
          std::isfinite(q[2].position.y)))
        return false;
    if (q[0].position.x == q[1].position.x || q[0].position.y == q[3].position.y) return false;
    // Rows: q0 q1 at one y, q3 q2 at the other; columns: q0 q3 at one x, q1 q2 at the other. Mirrored on
    // either axis, the same four corners in another order.
    const bool firstRowOnTop = q[0].position.y < q[3].position.y;
    const bool firstColumnLeft = q[0].position.x < q[1].position.x;
    auto pick = [q](bool firstRow, bool firstColumn) { return q[firstRow ? (firstColumn ? 0 : 1) : (firstColumn ? 3 : 2)]; };
    corners[0] = pick(firstRowOnTop, firstColumnLeft);
    corners[1] = pick(firstRowOnTop, !firstColumnLeft);
    corners[2] = pick(!firstRowOnTop, !firstColumnLeft);
    corners[3] = pick(!firstRowOnTop, firstColumnLeft);
    return true;
}

constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

void FillPlan::Plan(std::span<const TriangleBatch> frame, int width, int height, const CoverageOf& coverage) {
    this->width = std::max(width, 0);
    this->height = std::max(height, 0);
    tilesX = (this->width + kTile - 1) / kTile;
    tilesY = (this->height + kTile - 1) / kTile;
    pieces.clear();
    tileFills.clear();
    planned.clear();
    outputsUsed = 0;
    pixelsBefore = pixelsAfter = 0;
    if (outputs.size() < 2 * frame.size()) outputs.resize(2 * frame.size());

    firstPiece.assign(frame.size() + 1, 0);
    for (std::size_t b = 0; b < frame.size(); ++b) {
        const std::size_t before = pieces.size();
        if (!CollectPieces(frame[b], static_cast<int>(b))) pieces.resize(before);
        firstPiece[b] = before;
        firstPiece[b + 1] = pieces.size();
    }
    ClassifyTiles(frame, coverage);
    for (std::size_t b = 0; b < frame.size(); ++b) {
        if (firstPiece[b] == firstPiece[b + 1]) {
            planned.push_back({frame[b].texture, false, frame[b].vertices, frame[b].indices});
            continue;
        }
        EmitBatch(frame, static_cast<int>(b), firstPiece[b], firstPiece[b + 1]);
    }
}

// Adds the batch's rectangles as pieces; false when the batch holds anything but upright rectangles.
bool FillPlan::CollectPieces(const TriangleBatch& batch, int index) {
    if (batch.indices.empty() || batch.indices.size() % 6 != 0) return false;
    for (std::size_t i = 0; i < batch.indices.size(); i += 6) {
        const int base = batch.indices[i];
        if (base < 0 || static_cast<std::size_t>(base) + 4 > batch.vertices.size()) return false;
        for (int k = 0; k < 6; ++k)
            if (batch.indices[i + k] != base + kQuadIndices[k]) return false;
        Piece piece;
        piece.batch = index;
        if (!UprightRectangle(&batch.vertices[base], piece.corners)) return false;
        piece.left = piece.corners[0].position.x;
        piece.top = piece.corners[0].position.y;
        piece.right = piece.corners[2].position.x;
        piece.bottom = piece.corners[2].position.y;
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        piece.tileX0 = static_cast<int>(std::floor(std::clamp(piece.left, 0.0f, w) / kTile));
        piece.tileY0 = static_cast<int>(std::floor(std::clamp(piece.top, 0.0f, h) / kTile));
        piece.tileX1 = static_cast<int>(std::ceil(std::clamp(piece.right, 0.0f, w) / kTile));
        piece.tileY1 = static_cast<int>(std::ceil(std::clamp(piece.bottom, 0.0f, h) / kTile));
        pieces.push_back(piece);
    }
    return true;
}

// Along one axis of a piece, what each tile of its range holds: the piece's extent inside the tile
// (empty when it covers no part), whether it spans the whole tile, and the texels that bilinear
// filtering can read for the pixel centres inside, a texel to spare on each side (nearest sampling reads
// a subset of them).
void FillPlan::SpanTiles(float from, float to, float uvFrom, float uvTo, int firstTile, int endTile, int limit,
                         int texels, std::vector<TileSpan>& spans) {
    spans.clear();
    const double span = static_cast<double>(to) - from;
    for (int t = firstTile; t < endTile; ++t) {
        const float t0 = static_cast<float>(t * kTile), t1 = static_cast<float>(std::min(limit, (t + 1) * kTile));
        const float in0 = std::max(t0, from), in1 = std::min(t1, to);
        TileSpan s;
        s.empty = in0 >= in1;
        s.whole = from <= t0 && to >= t1;
        const float a = Lerp(uvFrom, uvTo, (in0 - from) / span), b = Lerp(uvFrom, uvTo, (in1 - from) / span);
        s.texel0 = static_cast<int>(std::floor(std::min(a, b) * texels - 0.5)) - 1;
        s.texel1 = static_cast<int>(std::floor(std::max(a, b) * texels - 0.5)) + 3;
        spans.push_back(s);
    }
}

void FillPlan::ClassifyTiles(std::span<const TriangleBatch> frame, const CoverageOf& coverage) {
    floors.assign(static_cast<std::size_t>(tilesX) * tilesY, -1);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        Piece& p = pieces[i];
        const TextureId texture = frame[p.batch].texture;
        const AlphaCoverage* described = texture == kNoTexture ? nullptr : coverage(texture);
        pixelsBefore += std::lround((std::clamp(p.right, 0.0f, w) - std::clamp(p.left, 0.0f, w)) *
                                    (std::clamp(p.bottom, 0.0f, h) - std::clamp(p.top, 0.0f, h)));
        const int texelsX = described ? described->Width() : 0, texelsY = described ? described->Height() : 0;
        SpanTiles(p.left, p.right, p.corners[0].uv.x, p.corners[1].uv.x, p.tileX0, p.tileX1, width, texelsX, columns);
        SpanTiles(p.top, p.bottom, p.corners[0].uv.y, p.corners[3].uv.y, p.tileY0, p.tileY1, height, texelsY, rows);
        p.firstTile = tileFills.size();
        tileFills.resize(p.firstTile + columns.size() * rows.size(), TileFill::Mixed);
        // A picture nobody described (a render target) may be anything anywhere: it is only cut where
        // something opaque drawn after it hides it.
        if (texture != kNoTexture && !described) continue;
        // Blocks of tiles first: a large picture is mostly clear or solid over whole blocks.
        for (std::size_t by = 0; by < rows.size(); by += kBlock)
            for (std::size_t bx = 0; bx < columns.size(); bx += kBlock)
                ClassifyBlock(static_cast<int>(i), described, texture != kNoTexture, bx, by);
    }
}

void FillPlan::ClassifyBlock(int pieceIndex, const AlphaCoverage* coverage, bool textured, std::size_t bx,
                             std::size_t by) {
    const Piece& p = pieces[pieceIndex];
    const std::size_t ex = std::min(columns.size(), bx + kBlock), ey = std::min(rows.size(), by + kBlock);
    const bool opaqueColours = Opaque(p.corners);
    auto spansOf = [](const std::vector<TileSpan>& spans, std::size_t from, std::size_t to) {
        TileSpan all{false, true, spans[from].texel0, spans[from].texel1};
        for (std::size_t k = from; k < to; ++k) {
            all.empty = all.empty || spans[k].empty;
            all.whole = all.whole && spans[k].whole;
            all.texel0 = std::min(all.texel0, spans[k].texel0);
            all.texel1 = std::max(all.texel1, spans[k].texel1);
        }
        return all;
    };
    auto classify = [&](const TileSpan& column, const TileSpan& row) {
        if (row.empty || column.empty) return TileFill::Clear;
        const bool solidIfOpaque = row.whole && column.whole && opaqueColours;
        if (!textured) return solidIfOpaque ? TileFill::Solid : TileFill::Mixed;
        if (!coverage) return TileFill::Mixed;
        switch (coverage->Of(column.texel0, row.texel0, column.texel1, row.texel1)) {
            case AlphaCoverage::Fill::Clear: return TileFill::Clear;
            case AlphaCoverage::Fill::Solid: return solidIfOpaque ? TileFill::Solid : TileFill::Mixed;
            case AlphaCoverage::Fill::Mixed: break;
        }
        return TileFill::Mixed;
    };
    const TileSpan blockColumns = spansOf(columns, bx, ex), blockRows = spansOf(rows, by, ey);
    const TileFill block = blockColumns.empty || blockRows.empty ? TileFill::Mixed : classify(blockColumns, blockRows);
    for (std::size_t y = by; y < ey; ++y) {
        int* rowFloors = &floors[static_cast<std::size_t>(p.tileY0 + static_cast<int>(y)) * tilesX + p.tileX0];
        for (std::size_t x = bx; x < ex; ++x) {
            const TileFill fill = block != TileFill::Mixed ? block : classify(columns[x], rows[y]);
            tileFills[p.firstTile + y * columns.size() + x] = fill;
            if (fill == TileFill::Solid) rowFloors[x] = pieceIndex;
        }
    }
}

FillPlan::Output& FillPlan::NextOutput() {
    Output& out = outputs[outputsUsed++];
    out.vertices.clear();
    out.indices.clear();
    return out;
}

// The batch's opaque parts first, then the rest: a piece drawn in a tile where an earlier piece of the
// batch is opaque comes after it anyway, and the opaque parts of different pieces never share a tile.
void FillPlan::EmitBatch(std::span<const TriangleBatch> frame, int batch, std::size_t firstPiece, std::size_t endPiece) {
    Output& opaque = NextOutput();
    Output& blended = NextOutput();
    for (std::size_t i = firstPiece; i < endPiece; ++i) EmitPiece(static_cast<int>(i), opaque, blended);
    const TextureId texture = frame[batch].texture;
    if (!opaque.indices.empty()) planned.push_back({texture, true, opaque.vertices, opaque.indices});
    if (!blended.indices.empty()) planned.push_back({texture, false, blended.vertices, blended.indices});
}

// The piece's tiles that show, as rectangles: runs of equal tiles along each row, a run equal to one
// in the row above extending that one downwards.
void FillPlan::EmitPiece(int pieceIndex, Output& opaque, Output& blended) {
    const Piece& p = pieces[pieceIndex];
    const int columns = p.tileX1 - p.tileX0;
    if (BlendedEverywhere(pieceIndex)) {
        EmitRect(p, {p.tileX0, p.tileX1, p.tileY0, p.tileY1, false}, blended);
        return;
    }
    open.clear();
    done.clear();
    for (int ty = p.tileY0; ty < p.tileY1; ++ty) {
        const std::size_t rowStart = p.firstTile + static_cast<std::size_t>(ty - p.tileY0) * columns;
        const int* rowFloors = &floors[static_cast<std::size_t>(ty) * tilesX];
        // 0: not drawn here, 1: drawn without blending, 2: blended.
        auto drawAt = [&](int x) {
            const TileFill fill = tileFills[rowStart + (x - p.tileX0)];
            if (fill == TileFill::Clear || pieceIndex < rowFloors[x]) return 0;
            return fill == TileFill::Solid ? 1 : 2;
        };
        row.clear();
        for (int tx = p.tileX0; tx < p.tileX1;) {
            const int draw = drawAt(tx);
            int end = tx + 1;
            while (end < p.tileX1 && drawAt(end) == draw) ++end;
            if (draw != 0) row.push_back({tx, end, ty, ty + 1, draw == 1});
            tx = end;
        }
        next.clear();
        for (Rect run : row) {
            auto above = std::find_if(open.begin(), open.end(), [&](const Rect& r) {
                return r.tileX0 == run.tileX0 && r.tileX1 == run.tileX1 && r.opaque == run.opaque;
            });
            if (above != open.end()) {
                run.tileY0 = above->tileY0;
                above->tileX1 = above->tileX0;  // taken
            }
            next.push_back(run);
        }
        for (const Rect& r : open)
            if (r.tileX1 > r.tileX0) done.push_back(r);
        open.swap(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    for (const Rect& r : done) EmitRect(p, r, r.opaque ? opaque : blended);
}

// Whether every tile of the piece is drawn, blended: then it is drawn as it came, but on screen.
bool FillPlan::BlendedEverywhere(int pieceIndex) const {
    const Piece& p = pieces[pieceIndex];
    std::size_t at = p.firstTile;
    for (int ty = p.tileY0; ty < p.tileY1; ++ty) {
        const int* rowFloors = &floors[static_cast<std::size_t>(ty) * tilesX];
        for (int tx = p.tileX0; tx < p.tileX1; ++tx, ++at)
            if (tileFills[at] != TileFill::Mixed || rowFloors[tx] > pieceIndex) return false;
    }
    return true;
}

void FillPlan::EmitRect(const Piece& p, const Rect& r, Output& into) {
    const float x0 = std::max(p.left, static_cast<float>(r.tileX0 * kTile));
    const float x1 = std::min(p.right, static_cast<float>(std::min(width, r.tileX1 * kTile)));
    const float y0 = std::max(p.top, static_cast<float>(r.tileY0 * kTile));
    const float y1 = std::min(p.bottom, static_cast<float>(std::min(height, r.tileY1 * kTile)));
    if (x0 >= x1 || y0 >= y1) return;
    const double spanX = static_cast<double>(p.right) - p.left, spanY = static_cast<double>(p.bottom) - p.top;
    const double tx0 = (x0 - p.left) / spanX, tx1 = (x1 - p.left) / spanX;
    const double ty0 = (y0 - p.top) / spanY, ty1 = (y1 - p.top) / spanY;
    const int base = static_cast<int>(into.vertices.size());
    Vertex corners[4] = {At(p.corners, tx0, ty0), At(p.corners, tx1, ty0), At(p.corners, tx1, ty1), At(p.corners, tx0, ty1)};
    // Cut edges lie exactly on tile borders; the rectangle's own edges keep their values.
    corners[0].position = corners[3].position = {x0, 0};
    corners[1].position = corners[2].position = {x1, 0};
    corners[0].position.y = corners[1].position.y = y0;
    corners[2].position.y = corners[3].position.y = y1;
    into.vertices.insert(into.vertices.end(), std::begin(corners), std::end(corners));
    for (int k : kQuadIndices) into.indices.push_back(base + k);
    pixelsAfter += static_cast<std::int64_t>(std::lround((x1 - x0) * (y1 - y0)));
}

}  // namespace platform
