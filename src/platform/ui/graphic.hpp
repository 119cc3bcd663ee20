#pragma once

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/data/type_builder.hpp"

namespace platform {

struct UiDrawContext;
struct WidgetPlacement;

// Something of the interface that draws inside its widget's rectangle and may take presses.
class Graphic : public Component {
public:
    Color color;
    // Whether a press on this graphic's rectangle reaches it (and so stops at it, covering what lies below).
    bool raycastTarget = true;

    // Adds this graphic's quads for its placed rectangle, colours multiplied by the placement's tint.
    virtual void CollectDraws(UiDrawContext& ctx, const WidgetPlacement& placed) const = 0;

protected:
    template <class T>
    static void DescribeGraphic(TypeBuilder<T>& t) {
        t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    }
};

}  // namespace platform
