#pragma once

#include "platform/core/component.hpp"
#include "platform/core/vec2.hpp"
#include "platform/ui/rect.hpp"

namespace platform {

template <class T>
class TypeBuilder;

// Where a widget stands inside its parent's rectangle. The anchors are fractions of the parent's
// rectangle; when they coincide the widget has a fixed size (sizeDelta), when they differ it stretches
// with the parent and sizeDelta is added to the anchored span. The pivot, a fraction of the widget's own
// rectangle, is the point placed at the anchors plus anchoredPosition, and the point the object's
// scale and rotation turn about. The object's transform localPosition moves the widget further (animations
// use it); its z is ignored.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // The widget's rectangle in its parent's layout space, before the transform's offset, scale and rotation.
    Rect LayoutIn(const Rect& parent) const;
    // The pivot's place in the parent's layout space, before the transform's offset.
    Vec2 PivotIn(const Rect& parent) const;

    static void Describe(TypeBuilder<RectTransform>& t);
};

}  // namespace platform
