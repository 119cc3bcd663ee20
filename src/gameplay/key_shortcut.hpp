#pragma once

#include "platform/core/component.hpp"

#include <string>

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

// Clicks the button (or other selectable) of its own object when `key` goes down, so a keyboard
// drives the same handlers as a press. Only while the object is shown and the widget interactable.
class KeyShortcut : public platform::Component {
public:
    std::string key;

    void Update(float dt) override;

    static void Describe(platform::TypeBuilder<KeyShortcut>& t);
};

}  // namespace game
