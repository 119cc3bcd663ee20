#pragma once

#include "platform/core/component.hpp"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

// The handlers of the restart display shown after a lost run.
class Restart : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<Restart>& t);

    // Fades to the active scene again: a new run when it is the stage.
    void RestartGame();
    // Stops the stage music and fades to the menu.
    void MainMenu();
};

}  // namespace game
