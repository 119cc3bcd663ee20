#pragma once

#include "platform/core/frame_hook.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/service.hpp"
#include "platform/core/vec2.hpp"
#include "platform/input/input_claimant.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/ui/widget_placement.hpp"

#include <functional>
#include <optional>
#include <vector>

namespace platform {

class Canvas;
class GameObject;
class Graphic;
class Panel;
class Renderer;
class Selectable;
class World;

// The interface's share of the frame. In the Input phase it turns the primary pointer of the Input
// service into presses on widgets: the topmost raycast target under the pointer takes the press (so
// nothing below it gets it), and the nearest enabled Selectable at or above that target is pressed. A
// click is a press that goes down and comes up on the same Selectable; it runs in the Input phase.
// Its hook must come after the Input service's hook, so that it sees this frame's touches.
//
// It is also the claimant of the panels layer (see Input::AddClaimant): while a shown panel claims
// input (Panel::claimsInput), the topmost such panel takes the pointer and the keys; presses then go
// only to widgets inside it and "Back" calls its onBack. Platform overlays are asked before it. With
// no such panel open, "Back" calls the onBack of the topmost shown panel that has one (BackPanel).
//
// It draws every root canvas in the renderer's screen pass, after the world, as one of the renderer's
// screen sources (it joins the renderer when either is created, whichever comes second).
//
// Canvases lay out over the game's area, the main camera's viewport, so that the interface keeps to the
// picture of the world. A cover (a platform overlay's widget that must hide nothing, a banner) that
// reaches the bottom or the top of that area takes its strip out of the area of every canvas drawn
// under it, while it is shown.
class UiSystem : public Service, public FrameHook, public DrawSource, public InputClaimant {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void AddCanvas(Canvas& canvas);
    // How many canvases it keeps track of: the live ones, and those destroyed since one was last added.
    std::size_t TrackedCanvases() const { return canvases.size(); }
    // Canvases that are not inside another canvas, shown and enabled, in drawing order.
    std::vector<Canvas*> RootCanvases() const;

    // The screen in pixels (the Screen service's size; its portrait default without one).
    Vec2 ScreenSize() const;
    // The main camera's viewport; the whole screen without a camera.
    ScreenArea GameArea() const;

    // Where a root canvas lays out, and how many screen pixels a canvas unit takes there.
    struct CanvasLayout {
        ScreenArea area;
        float scale = 1;
    };
    CanvasLayout LayoutOf(const Canvas& canvas) const;
    // The widget laid out as this frame draws it; empty when it stands under no canvas.
    std::optional<WidgetPlacement> Place(GameObject& widget) const;
    // Adds a cover; it stops being one when its object is destroyed.
    void AddCover(GameObject& widget);

    // Every shown widget of every root canvas in drawing order (parents before children, later
    // siblings over earlier ones), with pressed widgets' looks applied when asked.
    void VisitWidgets(const std::function<void(const WidgetPlacement&)>& visit, bool withLooks) const;

    // The topmost enabled raycast target under a screen point, or null. While a panel claims input,
    // only its own targets count.
    Graphic* RaycastTop(Vec2 screen) const;
    // The topmost shown, enabled panel that claims input, or null.
    Panel* ModalPanel() const;
    // The panel that "Back" goes to: the modal panel while one is open, else the topmost shown, enabled
    // panel with onBack bindings; null when there is none.
    Panel* BackPanel() const;
    // The Selectable a press at this point would go to: the nearest enabled one at or above the
    // topmost raycast target; null when the point hits no target or the target belongs to none.
    Selectable* SelectableAt(Vec2 screen) const;

    // Pointer events in screen pixels (origin bottom left, y up). The Input phase feeds them.
    void PointerDown(Vec2 screen);
    void PointerMove(Vec2 screen);
    void PointerUp(Vec2 screen);
    void PointerCancel();

    // Whether the primary pointer went down on a raycast target and is still held (the interface has
    // it), and whether the last press that went down, this frame or earlier, hit one.
    bool PointerCaptured() const { return captured; }
    bool LastPressHitWidget() const { return lastPressHit; }

    // Reads the Input service's primary pointer (Input phase), unless a panel claimed it.
    void Input(World&) override;
    // Asked by the Input service before any hook reads the frame's input.
    InputClaim ClaimInput(const platform::Input& input) override;
    // The quads of every root canvas, back to front.
    void CollectDraws(DrawList& list) override;

private:
    void SetPressedLook(Selectable* look);
    WidgetPlacement RootOf(Canvas& canvas) const;
    // `area` without the strips of the shown covers drawn above canvases of `sortingOrder`.
    ScreenArea ClearOfCovers(ScreenArea area, int sortingOrder) const;
    void JoinRenderer();
    void ReadPointer(const platform::Input& input);

    World& world;
    Renderer* renderer = nullptr;
    std::optional<int> pressFinger;
    std::vector<Ref<Canvas>> canvases;
    std::vector<Ref<GameObject>> covers;
    Ref<Selectable> pressed;
    Ref<Selectable> looking;
    Ref<Panel> modal;  // the panel that claimed this frame's input
    platform::Input* claimsFrom = nullptr;
    bool readInClaim = false;
    bool captured = false;
    bool lastPressHit = false;
};

}  // namespace platform
