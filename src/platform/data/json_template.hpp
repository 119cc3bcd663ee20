#pragma once

#include "platform/core/object_template.hpp"
#include "platform/data/field_codec.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace platform {

class Assets;

// An object tree kept as its JSON description and built afresh for every copy. Loaded from a template
// file ("templates/obstacle.json") or taken from an object of a scene file ("#Spawner/Wall").
// A template file is checked by building it once when it is loaded, so a bad one fails its scene's load.
class JsonTemplate : public ObjectTemplate {
public:
    // `sceneObject`: a copy of a scene object, whose references outside itself go to the live scene.
    JsonTemplate(Assets& assets, std::string path, nlohmann::json object, bool sceneObject = false)
        : assets(assets), path(std::move(path)), object(std::move(object)), sceneObject(sceneObject) {}

    static std::shared_ptr<JsonTemplate> LoadAsset(Assets& assets, const std::string& path);
    const std::string& AssetPath() const { return path; }

    std::vector<std::unique_ptr<GameObject>> Build(World& world) const override;
    const std::string& Path() const override { return path; }
    const nlohmann::json& Json() const { return object; }

private:
    Assets& assets;
    std::string path;
    nlohmann::json object;
    bool sceneObject;
};

using TemplateRef = std::shared_ptr<const ObjectTemplate>;

// A template field: "templates/name.json", "#Object/Path" of the same file, or null.
template <>
struct FieldCodec<TemplateRef> {
    static void Read(const Json& j, TemplateRef& v, LoadContext& ctx);
    static Json Write(const TemplateRef& v) { return v ? Json(v->Path()) : Json(nullptr); }
};

}  // namespace platform
