#pragma once

#include "platform/core/ref.hpp"
#include "platform/data/handler_binding.hpp"
#include "platform/ui/selectable.hpp"

#include <vector>

namespace platform {

class GameObject;
class ToggleGroup;

// An on/off switch. A click flips it, except that a toggle of a group that may not be switched off
// stays on. Every change of isOn calls the onValueChanged bindings: a handler taking an object gets this
// toggle (`void Changed(Toggle*)`), one taking a bool gets the new value, others their bound argument.
// The optional graphic object is shown exactly while the toggle is on.
class Toggle : public Selectable {
public:
    bool isOn = true;
    Ref<ToggleGroup> group;
    Ref<GameObject> graphic;
    std::vector<HandlerBinding> onValueChanged;

    // Switching on a grouped toggle first switches the group's other toggles off (each reporting), then
    // reports itself. Setting the value it already has does nothing.
    void SetIsOn(bool value);
    // Shows the value without reporting it to anyone and without touching the group: for a display
    // that follows a state kept elsewhere, which the report would otherwise write back.
    void SetIsOnWithoutNotify(bool value);
    void Click() override;

    void OnCreate() override;

    static void Describe(TypeBuilder<Toggle>& t);

private:
    friend class ToggleGroup;
    void Change(bool value);
    void ShowGraphic();
};

}  // namespace platform
