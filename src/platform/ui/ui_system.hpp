#pragma once

#include "platform/core/frame_hook.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/service.hpp"
#include "platform/core/vec2.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/ui/widget_placement.hpp"

#include <functional>
#include <optional>
#include <vector>

namespace platform {

class Canvas;
class Graphic;
class Renderer;
class Selectable;
class World;

// The interface's share of the frame. In the Input phase it turns the primary pointer of the Input
// service into presses on widgets: the topmost raycast target under the pointer takes the press (so
// nothing below it gets it), and the nearest enabled Selectable at or above that target is pressed. A
// click is a press that goes down and comes up on the same Selectable; it runs in the Input phase.
// Its hook must come after the Input service's hook, so that it sees this frame's touches.
//
// It draws every root canvas in the renderer's screen pass, after the world, as one of the renderer's
// screen sources (it joins the renderer when either is created, whichever comes second).
class UiSystem : public Service, public FrameHook, public DrawSource {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void AddCanvas(Canvas& canvas);
    // Canvases that are not inside another canvas, shown and enabled, in drawing order.
    std::vector<Canvas*> RootCanvases() const;

    // The screen in pixels (the Screen service's size; its portrait default without one).
    Vec2 ScreenSize() const;

    // Every shown widget of every root canvas in drawing order (parents before children, later
    // siblings over earlier ones), with pressed widgets' looks applied when asked.
    void VisitWidgets(const std::function<void(const WidgetPlacement&)>& visit, bool withLooks) const;

    // The topmost enabled raycast target under a screen point, or null.
    Graphic* RaycastTop(Vec2 screen) const;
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

    // Reads the Input service's primary pointer (Input phase).
    void Input(World&) override;
    // The quads of every root canvas, back to front.
    void CollectDraws(DrawList& list) override;

private:
    void SetPressedLook(Selectable* look);
    void JoinRenderer();

    World& world;
    Renderer* renderer = nullptr;
    std::optional<int> pressFinger;
    std::vector<Ref<Canvas>> canvases;
    Ref<Selectable> pressed;
    Ref<Selectable> looking;
    bool captured = false;
    bool lastPressHit = false;
};

}  // namespace platform
