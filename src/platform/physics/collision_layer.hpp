#pragma once

#include <string>
#include <utility>

namespace platform {

// The layer of a collider, by name. The world's CollisionLayers says which layers meet; a collider that
// names no layer is on "Default".
struct CollisionLayer {
    static constexpr const char* kDefault = "Default";

    CollisionLayer() = default;
    CollisionLayer(std::string name) : name(std::move(name)) {}
    CollisionLayer(const char* name) : name(name) {}

    bool operator==(const CollisionLayer&) const = default;

    std::string name = kDefault;
};

}  // namespace platform
