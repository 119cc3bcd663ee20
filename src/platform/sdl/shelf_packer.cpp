#include "platform/sdl/shelf_packer.hpp"

namespace platform {

namespace {
// A rectangle goes on a shelf at most this much taller than itself, so short pictures do not waste
// the height of tall ones.
constexpr float kMaxShelfWaste = 1.5f;
}  // namespace

std::optional<ShelfPacker::Spot> ShelfPacker::Place(int w, int h) {
    if (w <= 0 || h <= 0 || w > width || h > height) return std::nullopt;
    for (Shelf& shelf : shelves) {
        if (h > shelf.height || static_cast<float>(shelf.height) > static_cast<float>(h) * kMaxShelfWaste) continue;
        if (shelf.used + w > width) continue;
        Spot spot{shelf.used, shelf.y};
        shelf.used += w;
        return spot;
    }
    int top = shelves.empty() ? 0 : shelves.back().y + shelves.back().height;
    if (top + h > height) return std::nullopt;
    shelves.push_back({top, h, w});
    return Spot{0, top};
}

}  // namespace platform
