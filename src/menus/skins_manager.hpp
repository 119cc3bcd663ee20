#pragma once

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace game {

// The menu's chooser of the character's skin, its trail and the stage music. Each choice is an item
// object of the menu scene whose name is what gets stored and passed on; the game manager copies the
// three names at its start from the chooser on the object named "SkinsManager".
class SkinsManager : public platform::Component {
public:
    static inline platform::Ref<SkinsManager> instance;

    platform::Ref<platform::GameObject> selectedDiz;
    platform::Ref<platform::GameObject> selectedTrail;
    platform::Ref<platform::GameObject> selectedBGM;
};

}  // namespace game
