#include "scenery/background.hpp"

#include "platform/core/game_object.hpp"
#include "platform/data/type_builder.hpp"

#include <cmath>
#include <numbers>

namespace game {

void Background::Describe(platform::TypeBuilder<Background>& t) {
    t.Field("speed", &Background::speed);
    t.Field("Xend", &Background::Xend);
    t.Field("Xstart", &Background::Xstart);
}

void Background::Update(float dt) {
    platform::Transform& t = transform();
    float d = -speed * dt;
    float r = t.rotation() * std::numbers::pi_v<float> / 180.0f;
    t.Translate({d * std::cos(r), d * std::sin(r), 0});
    platform::Vec3 p = t.position();
    if (p.x < Xend) t.SetPosition({Xstart, p.y, 0});
}

}  // namespace game
