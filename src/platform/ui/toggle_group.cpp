/*
 * Finds a group's toggles by searching the world's objects on every call, so no member list is
 * kept and a changed `group` counts from the next call. Start and SwitchOthersOff both use that
 * search to leave one toggle on.
 */
#include "platform/ui/toggle_group.hpp"

#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/ui/toggle.hpp"

namespace platform {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> found;
    for (auto& object : world().Objects()) {
        if (object->IsDestroyed()) continue;
        for (Toggle* t : object->GetComponents<Toggle>())
            if (t->group.get() == this) found.push_back(t);
    }
    return found;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : Toggles())
        if (t->isOn) return true;
    return false;
}

void ToggleGroup::Start() {
    bool seenOn = false;
    for (Toggle* t : Toggles()) {
        if (t->isOn && seenOn) {
            t->isOn = false;
            t->ShowGraphic();
        }
        seenOn = seenOn || t->isOn;
    }
}

// isOn is tested at each toggle's turn, so one that an earlier handler already switched off is not
// reported again.
void ToggleGroup::SwitchOthersOff(Toggle& on) {
    for (Toggle* t : Toggles())
        if (t != &on && t->isOn) t->Change(false);
}

void ToggleGroup::Describe(TypeBuilder<ToggleGroup>& t) { t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

}  // namespace platform
