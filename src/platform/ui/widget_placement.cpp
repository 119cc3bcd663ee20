/*
 * Lays out a widget by walking from its root canvas down to it, each step deriving the child's
 * rectangle, matrix and tint from the parent's. Hit tests take the matrix backwards, from screen
 * to layout space, and Quad takes it forwards.
 */
#include "platform/ui/widget_placement.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/maths.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"

#include <cmath>
#include <utility>
#include <vector>

namespace platform {

// An area of 1000 by 800 pixels at (0, 90) with scale 2 gives a rectangle of 500 by 400 units,
// whose point (10, 10) lands on pixel (20, 110). The scale must not be zero.
WidgetPlacement WidgetPlacement::Root(Canvas& canvas, const ScreenArea& area, float scale) {
    return {&canvas.gameObject(), {{0, 0}, area.size / scale},
            Mat4::Translation(area.origin.x, area.origin.y, 0) * Mat4::Scale(scale, scale, 1), Color{}};
}

WidgetPlacement WidgetPlacement::Root(Canvas& canvas, Vec2 screen) {
    return Root(canvas, {{0, 0}, screen}, canvas.ScaleFactor(screen));
}

WidgetPlacement WidgetPlacement::Child(GameObject& child, float lookScale, Color lookTint) const {
    // An object without a RectTransform fills its parent, turning about the parent's centre.
    const RectTransform* layout = child.GetComponent<RectTransform>();
    Rect childRect = layout ? layout->LayoutIn(rect) : rect;
    Vec2 pivot = layout ? layout->PivotIn(rect) : rect.Center();
    const Transform& t = child.transform;
    // Applied from right to left: the pivot goes to the origin, then scale, turn and the way back
    // plus localPosition. With pivot (50, 50) and scale 2, (60, 50) becomes (70, 50).
    Mat4 local = Mat4::Translation(pivot.x + t.localPosition.x, pivot.y + t.localPosition.y, 0) *
                 Mat4::RotationZ(t.localRotation) *
                 Mat4::Scale(t.localScale.x * lookScale, t.localScale.y * lookScale, 1) *
                 Mat4::Translation(-pivot.x, -pivot.y, 0);
    return {&child, childRect, toScreen * local, tint * lookTint};
}

bool WidgetPlacement::ContainsScreenPoint(Vec2 screen) const {
    // A widget scaled to nothing has no inverse and covers no point.
    const auto& m = toScreen.m;
    if (m[0][0] * m[1][1] - m[1][0] * m[0][1] == 0) return false;
    return rect.Contains(toScreen.InverseAffine().TransformPoint(Vec3(screen)).xy());
}

DrawQuad WidgetPlacement::Quad(const Rect& area, Vec2 screen) const {
    Vec2 origin = ScreenPoint(area.min);
    Vec2 across = ScreenPoint({area.max.x, area.min.y}) - origin;
    Vec2 up = ScreenPoint({area.min.x, area.max.y}) - origin;
    Vec2 centre = ScreenPoint(area.Center());
    DrawQuad quad;
    quad.size = {across.Length(), up.Length()};
    // The unturned box's corner, with y down: on a screen 1000 high, centre (300, 200) and size
    // 100 by 40 give (250, 780).
    quad.position = {centre.x - quad.size.x / 2, screen.y - centre.y - quad.size.y / 2};
    quad.rotation = Degrees(std::atan2(across.y, across.x));
    // A mirrored placement: turned so that its width runs along `across`, its top then faces away from
    // `up`, so the picture is flipped vertically on top of the turn.
    if (across.x * up.y - across.y * up.x < 0) std::swap(quad.uv.v0, quad.uv.v1);
    return quad;
}

Canvas* RootCanvasOf(const GameObject& object) {
    Canvas* root = nullptr;
    // Goes on to the top, so the outermost canvas overwrites nested ones.
    for (const Transform* t = &object.transform; t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

std::optional<WidgetPlacement> PlaceWidget(GameObject& object, Vec2 screen) {
    Canvas* canvas = RootCanvasOf(object);
    if (!canvas) return std::nullopt;
    // Lays out over all of `screen`, without the camera's viewport or covers that UiSystem::Place
    // reckons with.
    return PlaceWidgetFrom(WidgetPlacement::Root(*canvas, screen), object);
}

WidgetPlacement PlaceWidgetFrom(const WidgetPlacement& root, GameObject& object) {
    std::vector<GameObject*> chain;
    // Gathered upwards and placed in reverse, since a child needs its parent's placement. For the
    // root itself the chain is empty.
    for (Transform* t = &object.transform; t && &t->gameObject() != root.object; t = t->parent())
        chain.push_back(&t->gameObject());
    WidgetPlacement placed = root;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) placed = placed.Child(**it);
    return placed;
}

}  // namespace platform
