#pragma once

#include "platform/core/component.hpp"
#include "platform/core/vec2.hpp"
#include "platform/data/field_codec.hpp"
#include "platform/ui/rect.hpp"

namespace platform {

template <class T>
class TypeBuilder;

// How a canvas scales its reference resolution to the screen. MatchWidthOrHeight blends the width's and
// the height's ratio by matchWidthOrHeight; Expand takes the smaller ratio, so that the whole reference
// rectangle fits the screen both ways and the canvas only ever gains room; Shrink takes the larger.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

template <>
struct EnumNames<ScreenMatchMode> {
    static constexpr const char* names[] = {"MatchWidthOrHeight", "Expand", "Shrink"};
};

// The root of an interface tree, drawn over the world in screen space. Its widgets are laid out in
// canvas units: the canvas spans the area it is laid out over, and one unit is `ScaleFactor` screen pixels, chosen by
// screenMatchMode: so that the reference resolution's width (match 0), height (match 1), or a blend of the
// two in between, fills the screen; or so that all of it fits (Expand), or it covers the screen (Shrink). Canvases draw by sortingOrder, then in the order they were created; a canvas under
// another canvas is laid out and drawn as part of its ancestor.
class Canvas : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    int sortingOrder = 0;
    // Laid out over the whole screen, bars beside the game's picture included, at the scale the game's
    // own area gives it: for what the device shows on its screen over the game, such as a banner.
    // Otherwise a canvas lays out over the main camera's viewport (see UiSystem::LayoutOf).
    bool wholeScreen = false;

    // For laying out over an area of this size in pixels.
    float ScaleFactor(Vec2 screen) const;
    // An area of this size in canvas units, origin at the bottom left.
    Rect RootRect(Vec2 screen) const;

    void OnCreate() override;

    static void Describe(TypeBuilder<Canvas>& t);
};

}  // namespace platform
