#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The first run's hint ("Drag to dodge"): `hint` is shown from the stage's start until the player's
// first dodge, the score's first point, and from then on never again on this device, as the preference
// "dodgeHintSeen" remembers. A run lost before any dodge hides it without remembering, so the next run
// shows it again. It stands on an object that stays shown, the hint being hidden in the scene.
class DodgeHint : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<DodgeHint>& t);

    platform::Ref<platform::GameObject> hint;

    // Whether the hint is up in this run.
    bool shown = false;
    // The score before any dodge: the starting score the scene gives.
    int scoreBefore = -1;

    void Start() override;
    void Update(float dt) override;

private:
    void Hide();
};

}  // namespace game
