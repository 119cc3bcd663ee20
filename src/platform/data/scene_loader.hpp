#pragma once

#include "platform/data/load_context.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Assets;
class GameObject;
class RegisteredType;
class Registry;
class World;

// Builds objects from scene and template files. Nothing it builds is live: on any error it throws
// LoadError and the objects built so far are discarded, so no half-built scene ever runs.
//
// Scene file:  {"name": "stage", "objects": [ <object>, ... ]}
// Object:      {"name": "Player", "tag": "Player", "active": true, "position": [x, y, z], "rotation": deg,
//               "scale": [x, y, z], "components": [{"type": "TypeName", "<field>": <value>, ...}],
//               "children": [ <object>, ... ]}
//              or {"template": "templates/x.json", <any of the keys above as overrides or additions>}
// References:  "#Root/Child" names an object of the same file (of the template, inside a template).
class SceneLoader {
public:
    SceneLoader(World& world, Assets& assets, const Registry& registry)
        : world(world), assets(assets), registry(registry) {}

    std::vector<std::unique_ptr<GameObject>> BuildScene(const std::string& relativePath);
    // Builds one object tree described by `object`, as read from `file`.
    // With `liveReferences`, paths outside the tree resolve to the running scene's objects.
    std::vector<std::unique_ptr<GameObject>> BuildTree(const nlohmann::json& object, const std::string& file,
                                                       bool liveReferences = false);

    // Registers every scene file of the list with the world's scene manager; build index = position.
    static void RegisterBuildList(World& world, Assets& assets, const Registry& registry,
                                  const std::vector<std::string>& sceneFiles);
    // Parses a file of the assets folder; a syntax error names the file and where it is.
    static nlohmann::json ParseFile(Assets& assets, const std::string& relativePath);

private:
    using Built = std::vector<std::unique_ptr<GameObject>>;
    void ReadObject(const nlohmann::json& j, GameObject* parent, Built& out, LoadContext& ctx,
                    const std::string& pathPrefix);
    void ReadComponent(const nlohmann::json& j, GameObject& object, LoadContext& ctx);
    void ReadTransformAndFlags(const nlohmann::json& j, GameObject& object, LoadContext& ctx);
    void Finish(Built& built, LoadContext& ctx);

    World& world;
    Assets& assets;
    const Registry& registry;
    std::vector<std::pair<std::string, const nlohmann::json*>> objectJson;
};

}  // namespace platform
