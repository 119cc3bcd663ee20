#pragma once

#include "platform/core/component.hpp"
#include "platform/core/vec2.hpp"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class Player;

// Carries the character to the lane target of each up or down press, at the character's `speed`
// (units per second), slowing to a third of it over the last `easeDistance` units. A drag takes over
// and ends the trip, and so does death; the target is kept inside the play field. Place it before
// StayInside on the character so the clamp comes after the move.
class LaneMover : public platform::Component {
public:
    float easeDistance = 0;

    bool travelling = false;
    platform::Vec2 target;

    // One press of a button, told by the press itself rather than read from a change of the target: a
    // press may ask for the very height an earlier one asked for. Presses before the run is under way
    // and after it ends are not travelled to.
    void TravelTo(platform::Vec2 lane);

    void Update(float dt) override;

    static void Describe(platform::TypeBuilder<LaneMover>& t);

private:
    bool RunIsLive() const;
    bool DragInProgress() const;
    float StepLength(float remaining, float speed, float dt) const;
};

}  // namespace game
