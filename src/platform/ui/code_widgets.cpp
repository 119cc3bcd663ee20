/*
 * Builds interface objects from code: one function makes a parented object with a RectTransform,
 * the other binds a button's click to a panel's onBack, which Panel::Back later invokes.
 */
#include "platform/ui/code_widgets.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/data/handler_binding.hpp"
#include "platform/data/registered_type.hpp"
#include "platform/ui/overlay_button.hpp"
#include "platform/ui/panel.hpp"
#include "platform/ui/rect_transform.hpp"

namespace platform {

namespace {

// The cast is unchecked, so the target must be an OverlayButton; BackPresses ensures this by its
// parameter type.
const HandlerInfo kPressButton{"Click", HandlerArgKind::None, [](Component& c, const HandlerArg&) {
                                   static_cast<OverlayButton&>(c).Click();
                               }};

}  // namespace

GameObject& CreateWidget(World& world, GameObject& parent, std::string name, Vec2 anchorMin, Vec2 anchorMax,
                         Vec2 position, Vec2 size) {
    GameObject& o = world.CreateObject(std::move(name));
    o.transform.SetParent(&parent.transform, false);
    // The pivot keeps its default (0.5, 0.5), so `position` offsets the widget's centre, not a
    // corner.
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
}

// Bindings accumulate: after two calls on one panel, a single Back clicks both buttons in call
// order.
void BackPresses(Panel& panel, OverlayButton& button) {
    HandlerBinding back;
    back.target = &button;
    back.handler = kPressButton.name;
    back.info = &kPressButton;
    panel.onBack.push_back(std::move(back));
}

}  // namespace platform
