#pragma once

#include "platform/core/component.hpp"

#include <string>

namespace platform {

template <class T>
class TypeBuilder;

// Clicks the button (or other selectable) of its own object when `key` goes down, so a keyboard
// drives the same handlers as a press. Only while the object is shown and the widget interactable.
// "Back" is not a shortcut: it goes to the topmost panel that takes it (Panel::onBack), so that one
// press never reaches two places.
class KeyShortcut : public Component {
public:
    std::string key;

    void Update(float dt) override;

    static void Describe(TypeBuilder<KeyShortcut>& t);
};

}  // namespace platform
