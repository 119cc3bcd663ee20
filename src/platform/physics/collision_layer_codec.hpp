#pragma once

#include "platform/data/field_codec.hpp"
#include "platform/physics/collision_layer.hpp"

namespace platform {

// A layer is written by name; a name the world's CollisionLayers does not list is a load error.
template <>
struct FieldCodec<CollisionLayer> {
    static void Read(const Json& j, CollisionLayer& v, LoadContext& ctx);
    static Json Write(const CollisionLayer& v) { return v.name; }
};

}  // namespace platform
