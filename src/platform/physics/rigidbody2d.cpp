/*
 * Ties a body to its world's PhysicsWorld, which does the moving; this side only joins, leaves and
 * reports the position.
 */
#include "platform/physics/rigidbody2d.hpp"

#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/physics/physics_world.hpp"

namespace platform {

template <>
struct EnumNames<BodyType> {
    // Same order as the enumerators: index 1, "Kinematic", is BodyType::Kinematic.
    static constexpr const char* names[] = {"Dynamic", "Kinematic", "Static"};
};

Rigidbody2D::~Rigidbody2D() {
    // Remove clears `physics`, so this does nothing after OnDestroy.
    if (physics) physics->Remove(*this);
}

Vec2 Rigidbody2D::position() const {
    Vec3 p = transform().position();
    return {p.x, p.y};
}

void Rigidbody2D::OnCreate() { world().GetOrAddService<PhysicsWorld>().Add(*this); }

void Rigidbody2D::OnDestroy() {
    if (physics) physics->Remove(*this);
}

void Rigidbody2D::Describe(TypeBuilder<Rigidbody2D>& t) {
    t.Field("bodyType", &Rigidbody2D::bodyType)
        .Field("velocity", &Rigidbody2D::velocity)
        .Field("gravityScale", &Rigidbody2D::gravityScale);
}

}  // namespace platform
