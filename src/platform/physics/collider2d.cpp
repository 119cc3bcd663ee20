/*
 * Joins the world's PhysicsWorld on creation, adding that service if needed, and leaves it on
 * destruction.
 */
#include "platform/physics/collider2d.hpp"

#include "platform/core/world.hpp"
#include "platform/physics/physics_world.hpp"

namespace platform {

Collider2D::~Collider2D() {
    // Null when OnDestroy already ran or the physics world went first.
    if (physics) physics->Remove(*this);
}

void Collider2D::OnCreate() { world().GetOrAddService<PhysicsWorld>().Add(*this); }

void Collider2D::OnDestroy() {
    if (physics) physics->Remove(*this);
}

}  // namespace platform
