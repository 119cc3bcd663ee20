/*
 * Turns the layer matrix into a list of names and, beside it, one bit mask per layer. A layer's
 * index is its position in both vectors and its bit in every mask. The constructor throws on an
 * unusable matrix, so a finished object always has symmetric masks and a "Default" layer.
 */
#include "platform/physics/collision_layers.hpp"

#include "platform/core/world.hpp"
#include "platform/data/load_context.hpp"
#include "platform/data/load_error.hpp"
#include "platform/physics/collision_layer.hpp"

#include <algorithm>

namespace platform {

namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

// Bit 0 of the only mask is set: layer 0 meets itself.
CollisionLayers::CollisionLayers() : names{CollisionLayer::kDefault}, meets{1u} {}

CollisionLayers::CollisionLayers(const nlohmann::json& matrix, const std::string& file, const std::string& jsonPath) {
    if (!matrix.is_object() || matrix.empty())
        throw LoadError(file, jsonPath, "expected an object listing for each layer the layers it meets");
    // Each layer needs its own bit in a 32-bit mask.
    if (matrix.size() > static_cast<std::size_t>(kMaxLayers))
        throw LoadError(file, jsonPath, "expected at most " + std::to_string(kMaxLayers) + " layers");
    if (!matrix.contains(CollisionLayer::kDefault))
        throw LoadError(file, jsonPath, "expected a layer \"Default\", the layer of colliders that name none");
    // All names go in before any list is read, since a list may name a layer that comes later. The
    // indices follow the object's iteration order, not a fixed place for "Default".
    for (const auto& [name, _] : matrix.items()) names.push_back(name);
    meets.assign(names.size(), 0);

    for (std::size_t a = 0; a < names.size(); ++a) {
        const std::string path = jsonPath + "/" + names[a];
        const nlohmann::json& list = matrix[names[a]];
        if (!list.is_array()) throw LoadError(file, path, "expected a list of the layers " + Quoted(names[a]) + " meets");
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::optional<int> b = list[i].is_string() ? Find(list[i].get<std::string>()) : std::nullopt;
            if (!b) throw LoadError(file, path + "/" + std::to_string(i), "expected one of the layers " + ListNames() + ", got " + list[i].dump());
            // With Default at 0 and Obstacles at 1, the lists Default: [Default, Obstacles] and
            // Obstacles: [Default] give masks 0b11 and 0b01. A name listed twice sets the same bit
            // again.
            meets[a] |= 1u << *b;
        }
    }
    // A pair meets or not: each side must say the same.
    for (int a = 0; a < Count(); ++a)
        for (int b = 0; b < Count(); ++b)
            if (Meet(a, b) && !Meet(b, a))
                throw LoadError(file, jsonPath + "/" + Name(b),
                                "expected " + Quoted(Name(a)) + " in this list, since " + Quoted(Name(a)) + " meets " + Quoted(Name(b)));
}

CollisionLayers CollisionLayers::FromJson(const nlohmann::json& matrix, LoadContext& ctx) {
    return CollisionLayers(matrix, ctx.file, ctx.Path());
}

// PhysicsWorld keeps the returned reference, so the service must outlive it.
const CollisionLayers& CollisionLayers::Of(World& world) {
    if (const auto* layers = world.FindService<CollisionLayers>()) return *layers;
    return world.AddService<CollisionLayers>();
}

std::optional<int> CollisionLayers::Find(std::string_view name) const {
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) return std::nullopt;
    return static_cast<int>(it - names.begin());
}

std::string CollisionLayers::ListNames() const {
    std::string all;
    for (const std::string& name : names) all += (all.empty() ? "" : ", ") + Quoted(name);
    return all;
}

}  // namespace platform
