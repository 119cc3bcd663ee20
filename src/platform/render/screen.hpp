#pragma once

#include "platform/core/service.hpp"
#include "platform/core/vec2.hpp"

namespace platform {

class World;

// A rectangle of the screen in output pixels, origin at its bottom-left corner, y upwards.
struct ScreenArea {
    Vec2 origin;
    Vec2 size;

    Vec2 Max() const { return origin + size; }
    bool operator==(const ScreenArea&) const = default;
};

// The size of the picture the renderer draws into, in output pixels (high-DPI pixels, not window
// points). The renderer refreshes it every frame; cameras and input read it. Without a renderer it
// keeps the portrait default, which is what headless tests of cameras see.
class Screen : public Service {
public:
    explicit Screen(World&) {}

    int width = 540;
    int height = 960;
    // How many output pixels one window point spans (1 without high DPI); input converts with it.
    float pixelsPerPoint = 1;

    float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

}  // namespace platform
