/*
 * Runs an on/off switch: a click or a SetIsOn call first passes the group's rules, then Change
 * stores the value, updates the graphic and calls the bindings. SetIsOnWithoutNotify stops after
 * the graphic.
 */
#include "platform/ui/toggle.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/toggle_group.hpp"

namespace platform {

void Toggle::SetIsOn(bool value) {
    if (value == isOn) return;
    ToggleGroup* g = group.get();
    // The last toggle on refuses to go off: with A on and B off, A.SetIsOn(false) changes nothing
    // and calls no handler.
    if (g && !value && !g->allowSwitchOff) {
        bool anotherOn = false;
        for (Toggle* t : g->Toggles()) anotherOn = anotherOn || (t != this && t->isOn);
        if (!anotherOn) return;
    }
    if (g && value) {
        isOn = true;  // set first, so that handlers called for the others already see this one on
        g->SwitchOthersOff(*this);
        isOn = false;
    }
    Change(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    ShowGraphic();
}

void Toggle::Click() {
    ToggleGroup* g = group.get();
    // Stricter than SetIsOn: the click is dropped even if another toggle of the group happens to
    // be on too.
    if (isOn && g && !g->allowSwitchOff) return;
    SetIsOn(!isOn);
}

void Toggle::OnCreate() { ShowGraphic(); }

void Toggle::Change(bool value) {
    isOn = value;
    ShowGraphic();
    HandlerArg self{Ref<GameObject>(&gameObject())};
    HandlerArg state{value};
    for (std::size_t i = 0; i < onValueChanged.size(); ++i) {
        const HandlerBinding& b = onValueChanged[i];
        // A binding without info counts as None and is called with its own bound argument.
        HandlerArgKind kind = b.info ? b.info->arg : HandlerArgKind::None;
        if (kind == HandlerArgKind::Object) b.Invoke(self);
        else if (kind == HandlerArgKind::Bool) b.Invoke(state);
        else b.Invoke();
    }
}

void Toggle::ShowGraphic() {
    if (GameObject* g = graphic.get()) g->SetActive(isOn);
}

void Toggle::Describe(TypeBuilder<Toggle>& t) {
    DescribeSelectable(t);
    t.Field("isOn", &Toggle::isOn)
        .Field("group", &Toggle::group)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Handler("SetIsOn", &Toggle::SetIsOn);
}

}  // namespace platform
