/*
 * Reads a collider's layer by name, checked against the layers of the world being loaded.
 */
#include "platform/physics/collision_layer_codec.hpp"

#include "platform/physics/collision_layers.hpp"

namespace platform {

void FieldCodec<CollisionLayer>::Read(const Json& j, CollisionLayer& v, LoadContext& ctx) {
    const CollisionLayers& layers = CollisionLayers::Of(ctx.world);
    // The type test comes first because get<std::string>() throws on a non-string.
    if (!j.is_string() || !layers.Find(j.get<std::string>()))
        ctx.Expected("one of the collision layers of config.json: " + layers.ListNames(), j);
    v.name = j.get<std::string>();
}

}  // namespace platform
