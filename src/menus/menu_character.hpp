#pragma once

#include "platform/core/component.hpp"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

// The menu's picture of the character, on an object with an Image: it shows the picture of the skin
// item that the skins chooser holds as its current choice, so a skin chosen in the skins panel is worn
// on the main panel at once, as it will be in the next run. Without a chooser, or while the choice
// has no picture, it keeps the picture it has.
class MenuCharacter : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<MenuCharacter>& t);

    void Update(float dt) override;
};

}  // namespace game
