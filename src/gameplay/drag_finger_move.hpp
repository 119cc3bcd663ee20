#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/vec3.hpp"

namespace platform {
class Rigidbody2D;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Pulls its object's body towards the first touch's height and towards x = 0, at a speed proportional
// to the distance; a touch that ends stops it.
class DragFingerMove : public platform::Component {
public:
    platform::Ref<platform::Rigidbody2D> body;
    platform::Vec3 touchWorldPos;
    platform::Vec3 moveDirection;
    float moveSpeed = 10;

    void OnCreate() override;
    void Update(float dt) override;

    static void Describe(platform::TypeBuilder<DragFingerMove>& t);
};

}  // namespace game
