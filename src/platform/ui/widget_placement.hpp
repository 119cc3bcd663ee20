#pragma once

#include "platform/core/color.hpp"
#include "platform/core/mat4.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/screen.hpp"
#include "platform/ui/rect.hpp"

#include <optional>

namespace platform {

class Canvas;
class GameObject;

// One widget laid out for this frame: its rectangle in its own layout space, the matrix that takes
// that space to screen pixels (origin bottom left, y up), and the tint its tree is drawn with.
struct WidgetPlacement {
    GameObject* object = nullptr;
    Rect rect;
    Mat4 toScreen = Mat4::Identity();
    Color tint;

    // The canvas root laid out over `area` of the screen, `scale` screen pixels to a canvas unit.
    static WidgetPlacement Root(Canvas& canvas, const ScreenArea& area, float scale);
    // The canvas root over the whole screen, at the scale the canvas takes for it.
    static WidgetPlacement Root(Canvas& canvas, Vec2 screen);
    // A child of this widget, with an extra scale about its pivot and an extra tint (a button's looks).
    WidgetPlacement Child(GameObject& child, float lookScale = 1, Color lookTint = {}) const;

    Vec2 ScreenPoint(Vec2 layoutPoint) const { return toScreen.TransformPoint(Vec3(layoutPoint)).xy(); }
    bool ContainsScreenPoint(Vec2 screen) const;
    // A quad of the screen pass covering `area` (in this widget's layout space), white, untextured.
    DrawQuad Quad(const Rect& area, Vec2 screen) const;
};

// The outermost canvas above or at `object`, or null.
Canvas* RootCanvasOf(const GameObject& object);
// Lays out the chain from the root canvas down to `object`; empty when it stands under no canvas.
std::optional<WidgetPlacement> PlaceWidget(GameObject& object, Vec2 screen);
// The same from the root canvas's placement `root`; `object` stands under root.object, or is it.
WidgetPlacement PlaceWidgetFrom(const WidgetPlacement& root, GameObject& object);

}  // namespace platform
