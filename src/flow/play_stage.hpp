#pragma once

#include "platform/core/component.hpp"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

// The menu's play button: silences the menu music and fades to the stage, through the managers that
// serve the application (the scene's own copies may be duplicates that removed themselves).
class PlayStage : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<PlayStage>& t);

    void PlayGame();
};

}  // namespace game
