/*
 * Works out how many screen pixels one canvas unit covers and, from that, the canvas's root
 * rectangle in its own units. The scale comes from comparing the screen with a reference
 * resolution, axis by axis. On creation the canvas registers itself with the world's UiSystem.
 */
#include "platform/ui/canvas.hpp"

#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/ui/ui_system.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

float Canvas::ScaleFactor(Vec2 screen) const {
    // A scale of 1 for empty sizes keeps zero out of the divisions and logarithms below, and out
    // of RootRect's divisor.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float byWidthRatio = screen.x / referenceResolution.x;
    const float byHeightRatio = screen.y / referenceResolution.y;
    // For a reference of 800x600 on a 1600x600 screen the ratios are 2 and 1: Expand takes 1 and
    // the root is 1600x600, Shrink takes 2 and it is 800x300.
    if (screenMatchMode == ScreenMatchMode::Expand) return std::min(byWidthRatio, byHeightRatio);
    if (screenMatchMode == ScreenMatchMode::Shrink) return std::max(byWidthRatio, byHeightRatio);
    // Blending the logarithms keeps a match of 0.5 fair to both axes: halving one and doubling the other
    // leaves the scale unchanged.
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float byWidth = std::log2(byWidthRatio);
    float byHeight = std::log2(byHeightRatio);
    // With those ratios the logarithms are 1 and 0, so a match of 0.5 gives 2^0.5, about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

Rect Canvas::RootRect(Vec2 screen) const { return {{0, 0}, screen / ScaleFactor(screen)}; }

void Canvas::OnCreate() { world().GetOrAddService<UiSystem>().AddCanvas(*this); }

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("screenMatchMode", &Canvas::screenMatchMode)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("wholeScreen", &Canvas::wholeScreen);
}

}  // namespace platform
