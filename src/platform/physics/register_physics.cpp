/*
 * Makes both components and the layer matrix loadable from data, pairing each name with its type
 * and the section with the function that parses it.
 */
#include "platform/physics/register_physics.hpp"

#include "platform/data/registry.hpp"
#include "platform/physics/box_collider2d.hpp"
#include "platform/physics/collision_layers.hpp"
#include "platform/physics/rigidbody2d.hpp"

namespace platform {

void RegisterPhysics(Registry& registry) {
    registry.Add<BoxCollider2D>("BoxCollider2D");
    registry.Add<Rigidbody2D>("Rigidbody2D");
    registry.Sections().Add<CollisionLayers>("collisionLayers", CollisionLayers::FromJson);
}

}  // namespace platform
