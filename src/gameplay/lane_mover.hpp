#pragma once

#include "platform/core/component.hpp"
#include "platform/core/vec2.hpp"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class Player;

// Carries the character to the lane target that the up and down buttons set, at the character's
// `speed` (units per second), slowing to a third of it over the last `easeDistance` units. A drag
// takes over and ends the trip, and so does death; the target is kept inside the play field. Place it
// before StayInside on the character so the clamp comes after the move.
class LaneMover : public platform::Component {
public:
    float easeDistance = 0;

    bool travelling = false;
    platform::Vec2 target;

    void Start() override;
    void Update(float dt) override;

    static void Describe(platform::TypeBuilder<LaneMover>& t);

private:
    bool DragInProgress() const;
    float StepLength(float remaining, float speed, float dt) const;
};

}  // namespace game
