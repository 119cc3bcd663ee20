#pragma once

#include "platform/core/component.hpp"
#include "platform/core/vec2.hpp"
#include "platform/physics/collision_layer.hpp"

#include <cstdint>

namespace platform {

class PhysicsWorld;

// A collision area of an object. This engine has trigger areas only: a pair of colliders reports an
// entry when at least one of the two is a trigger and their layers meet, and no collider ever pushes
// another. Two colliders of the same object never meet.
//
// A collider takes part in contacts while it is enabled and its object is shown and not removed; the
// physics world reads this every step, so flipping `enabled` is enough. Turned back on while it
// overlaps another area, it reports a new entry.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger = false;
    // Which colliders this one can meet (see CollisionLayers); read every physics step.
    CollisionLayer layer;
    // Centre of the area in the object's local units.
    Vec2 offset;

    // Full width and height of the area in the object's local units, before the object's scale.
    virtual Vec2 AreaSize() const = 0;

    bool TakesPartInContacts() const { return IsActiveAndEnabled(); }

    // Joins and leaves the object's physics world.
    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics = nullptr;
    std::size_t slot = 0;
    std::uint64_t serial = 0;  // creation order, for a stable order of delivery
};

}  // namespace platform
