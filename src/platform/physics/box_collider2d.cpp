/*
 * Binds data names to the box's own size and to members inherited from Collider2D; the included
 * codec lets `layer` be read by name.
 */
#include "platform/physics/box_collider2d.hpp"

#include "platform/data/type_builder.hpp"
#include "platform/physics/collision_layer_codec.hpp"

namespace platform {

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& t) {
    t.Field("size", &BoxCollider2D::size)
        .Field("offset", &BoxCollider2D::offset)
        .Field("isTrigger", &BoxCollider2D::isTrigger)
        .Field("layer", &BoxCollider2D::layer)
        .Field("enabled", &BoxCollider2D::enabled);
}

}  // namespace platform
