#pragma once

#include "platform/core/component.hpp"
#include "platform/data/json_template.hpp"
#include "platform/data/type_builder.hpp"

namespace game {

// Crosses the field along its own negative x axis. Touching the character costs it a point of health,
// breaks the streak, shakes the camera, vibrates, may play "Hit", starts the hit reaction and leaves
// `effect` behind; then the obstacle is gone.
class Obstacle : public platform::Component {
public:
    float speed = 0;
    platform::TemplateRef effect;

    void Update(float dt) override;
    void OnTriggerEnter(platform::Collider2D& other) override;

    static void Describe(platform::TypeBuilder<Obstacle>& t);
};

}  // namespace game
