#pragma once

#include "platform/core/color.hpp"
#include "platform/core/vec2.hpp"

namespace platform {

struct DrawList;
class TextRasterizer;

// What a graphic needs to add its quads to the screen pass.
struct UiDrawContext {
    DrawList& list;
    TextRasterizer* text = nullptr;  // null: text draws nothing
    Vec2 screen;                     // the screen in pixels
    float canvasScale = 1;           // screen pixels per canvas unit
    int sortOrder = 0;               // the canvas's sortingOrder
};

}  // namespace platform
