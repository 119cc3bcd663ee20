#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

// The game's answer to whether the online services can be reached, read by the menu's warning panel
// when the player retries. It asks the game-services platform at creation and again every
// checkInterval seconds while it lives; the platform answers from what it knows now, so no ask ever
// waits. Until an answer says otherwise the flag is true.
class InternetChecker : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<InternetChecker>& t);

    // The first checker created; empty again once that one is gone.
    static inline platform::Ref<InternetChecker> instance;

    bool connectionState = true;
    float checkInterval = 3;

    bool Connection() const { return connectionState; }

    void OnCreate() override;

private:
    platform::Routine CheckConnection();
};

}  // namespace game
