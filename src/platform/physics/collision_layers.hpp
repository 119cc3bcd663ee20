#pragma once

#include "platform/core/service.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class LoadContext;
class World;

// The collision layers of a world and which of them meet: colliders on layers that do not meet are
// never paired, not even looked for. Read from the "collisionLayers" section of the assets' config.json
// when the world is built, which lists for each layer the layers it meets:
//   "collisionLayers": {"Default": ["Default", "Obstacles"], "Obstacles": ["Default"]}
// The matrix must be symmetric and name "Default". Without that object there is one layer, "Default",
// which meets itself.
class CollisionLayers : public Service {
public:
    static constexpr int kMaxLayers = 32;

    CollisionLayers();
    // Throws LoadError naming `file` and the JSON path under `jsonPath` when `matrix` is not usable.
    CollisionLayers(const nlohmann::json& matrix, const std::string& file, const std::string& jsonPath);

    // The "collisionLayers" section where `ctx` stands.
    static CollisionLayers FromJson(const nlohmann::json& matrix, LoadContext& ctx);

    // The world's layers: its service (BuildWorld makes it from config.json), else the default, which a
    // world made by hand gets at its first use.
    static const CollisionLayers& Of(World& world);

    std::optional<int> Find(std::string_view name) const;
    const std::string& Name(int layer) const { return names[static_cast<std::size_t>(layer)]; }
    int Count() const { return static_cast<int>(names.size()); }
    // Bit m set when `layer` meets layer m.
    std::uint32_t Meets(int layer) const { return meets[static_cast<std::size_t>(layer)]; }
    bool Meet(int a, int b) const { return (Meets(a) >> b) & 1u; }
    // "\"Default\", \"Obstacles\"", for messages.
    std::string ListNames() const;

private:
    std::vector<std::string> names;
    std::vector<std::uint32_t> meets;
};

}  // namespace platform
