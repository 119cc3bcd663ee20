/*
 * Slides an object along its own negative x axis and wraps it round by world x.
 */
#include "scenery/background.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/maths.hpp"
#include "platform/data/type_builder.hpp"

#include <cmath>

namespace game {

void Background::Describe(platform::TypeBuilder<Background>& t) {
    t.Field("speed", &Background::speed);
    t.Field("Xend", &Background::Xend);
    t.Field("Xstart", &Background::Xstart);
}

void Background::Update(float dt) {
    platform::Transform& t = transform();
    float d = -speed * dt;
    t.Translate(platform::Rotate(platform::Vec3{d, 0, 0}, t.rotation()));
    platform::Vec3 p = t.position();
    // The overshoot is dropped: with Xend -10 and Xstart 10, reaching -10.2 gives 10, not 9.8. The
    // jump also sets z to 0.
    if (p.x < Xend) t.SetPosition({Xstart, p.y, 0});
}

}  // namespace game
