#pragma once

#include <optional>
#include <vector>

namespace platform {

// Places rectangles in a fixed page, row by row ("shelves"). Nothing is freed one by one: a page is
// reset once none of its rectangles is in use.
class ShelfPacker {
public:
    struct Spot {
        int x;
        int y;
    };

    ShelfPacker(int width, int height) : width(width), height(height) {}

    // A free spot for a w x h rectangle, or nothing when the page has no room left.
    std::optional<Spot> Place(int w, int h);
    void Reset() { shelves.clear(); }
    bool Empty() const { return shelves.empty(); }

private:
    struct Shelf {
        int y;
        int height;
        int used;  // width taken so far
    };

    int width;
    int height;
    std::vector<Shelf> shelves;
};

}  // namespace platform
