/*
 * Resolves anchors, pivot, offset and size into a rectangle in the parent's layout space; LayoutIn
 * relies on PivotIn for the point it builds around.
 */
#include "platform/ui/rect_transform.hpp"

#include "platform/core/maths.hpp"
#include "platform/data/type_builder.hpp"

namespace platform {

Vec2 RectTransform::PivotIn(const Rect& parent) const {
    Vec2 lo = Lerp(parent.min, parent.max, anchorMin);
    Vec2 hi = Lerp(parent.min, parent.max, anchorMax);
    return Lerp(lo, hi, pivot) + anchoredPosition;
}

Rect RectTransform::LayoutIn(const Rect& parent) const {
    Vec2 lo = Lerp(parent.min, parent.max, anchorMin);
    Vec2 hi = Lerp(parent.min, parent.max, anchorMax);
    // With a parent 1000 wide, anchors 0 and 1, sizeDelta -40, a centred pivot and no offset, the
    // width is 960 and the pivot lies at 500, so the widget spans 20 to 980.
    Vec2 size = hi - lo + sizeDelta;
    Vec2 at = PivotIn(parent);
    Vec2 min{at.x - size.x * pivot.x, at.y - size.y * pivot.y};
    return {min, min + size};
}

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace platform
