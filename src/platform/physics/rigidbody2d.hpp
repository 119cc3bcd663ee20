#pragma once

#include "platform/core/component.hpp"
#include "platform/core/vec2.hpp"

#include <optional>

namespace platform {

class PhysicsWorld;
template <class T>
class TypeBuilder;

// Dynamic: moved by its velocity, which gravity (times gravityScale) changes every step.
// Kinematic: moved by its velocity only. Static: stays where its transform puts it.
enum class BodyType { Dynamic, Kinematic, Static };

// Moves its object each physics step and writes the new position to the object's transform. The
// object's colliders follow the transform like every other collider; nothing here pushes or is pushed.
// Game code may still move the object by transform: the next step starts from where it stands.
// A disabled body, or one on a hidden object, does not move.
class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    BodyType bodyType = BodyType::Dynamic;
    // Units per second; used from the next physics step on.
    Vec2 velocity;
    float gravityScale = 1;

    // Puts the body at `target` at the next physics step, instead of that step's motion by velocity
    // and gravity (the velocity is kept). Works for every body type.
    void MovePosition(Vec2 target) { pendingMove = target; }
    // Where the body stands in the plane: its object's world position.
    Vec2 position() const;

    void OnCreate() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<Rigidbody2D>& t);

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics = nullptr;
    std::size_t slot = 0;
    std::optional<Vec2> pendingMove;
};

}  // namespace platform
