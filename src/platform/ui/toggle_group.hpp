#pragma once

#include "platform/core/component.hpp"

#include <vector>

namespace platform {

template <class T>
class TypeBuilder;
class Toggle;

// Makes its toggles exclusive: at most one is on. Its toggles are those whose `group` names it, hidden
// ones included, so that a panel that is not shown still keeps its choice consistent. Unless
// allowSwitchOff, the toggle that is on cannot be switched off but by switching another on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // Its toggles in creation order.
    std::vector<Toggle*> Toggles() const;
    bool AnyTogglesOn() const;

    // When several toggles of the group start on, only the first stays on; nobody is told.
    void Start() override;

    static void Describe(TypeBuilder<ToggleGroup>& t);

private:
    friend class Toggle;
    void SwitchOthersOff(Toggle& on);
};

}  // namespace platform
