/*
 * Turns scene and template JSON into game objects in two passes. The first walks the JSON depth
 * first, makes each object with its transform and components, and records its JSON under its path.
 * The second starts once every object exists: it collects the roots, then runs the deferred steps,
 * so a reference may name an object that comes later in the file. The table of recorded JSON
 * belongs to the loader but points into the JSON of the current build, so each build clears it
 * first and it must not be used after that JSON is gone.
 */
#include "platform/data/scene_loader.hpp"

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/json_template.hpp"
#include "platform/data/known_keys.hpp"
#include "platform/data/json_text.hpp"
#include "platform/data/registry.hpp"

#include <algorithm>

namespace platform {

namespace {
std::string FieldList(const RegisteredType& type) {
    std::vector<std::string> settable;
    // Run-time state is left out, so the message does not offer keys that would be refused.
    for (auto& f : type.fields)
        if (f.settable) settable.push_back(f.name);
    return KeyList(settable);
}
}  // namespace

nlohmann::json SceneLoader::ParseFile(Assets& assets, const std::string& relativePath) {
    return ParseJsonText(assets.ReadText(relativePath), relativePath);
}

std::vector<std::unique_ptr<GameObject>> SceneLoader::BuildScene(const std::string& relativePath) {
    nlohmann::json scene = ParseFile(assets, relativePath);
    LoadContext ctx(world, assets, relativePath);
    if (!scene.is_object()) ctx.Expected("a scene {\"name\": ..., \"objects\": [...]}", scene);
    RequireKnownKeys(scene, {"name", "objects"}, "a scene", ctx);
    if (!scene.contains("objects")) ctx.Fail("expected a list \"objects\"");
    const auto& objects = scene["objects"];
    // Entered only after the check for the key, so a missing list is reported at the root and a
    // wrong one at "/objects".
    auto s = ctx.Enter("objects");
    if (!objects.is_array()) ctx.Expected("a list of objects", objects);
    Built built;
    objectJson.clear();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        auto item = ctx.Enter(i);
        ReadObject(objects[i], nullptr, built, ctx, "");
    }
    Finish(built, ctx);
    return built;
}

std::vector<std::unique_ptr<GameObject>> SceneLoader::BuildTree(const nlohmann::json& object, const std::string& file,
                                                              bool liveReferences) {
    LoadContext ctx(world, assets, file);
    if (liveReferences)
        ctx.outside = [this](std::string_view path) -> GameObject* {
            // The path comes without its '#'. Without a slash, substr(0, npos) is the whole path,
            // which then names a root.
            auto slash = path.find('/');
            for (auto& o : world.Objects()) {
                // Only living roots can match the first part of the path; if one lacks the child,
                // the search goes on to other roots of the same name.
                if (o->transform.parent() || o->IsDestroyed() || o->name != path.substr(0, slash)) continue;
                if (slash == std::string_view::npos) return o.get();
                if (Transform* t = o->transform.Find(path.substr(slash + 1))) return &t->gameObject();
            }
            return nullptr;
        };
    Built built;
    objectJson.clear();
    ReadObject(object, nullptr, built, ctx, "");
    Finish(built, ctx);
    return built;
}

void SceneLoader::Finish(Built& built, LoadContext& ctx) {
    // Children, including those a template brought, are reached through their parents, so only
    // parentless objects become roots. This must come before RunDeferred, which may resolve
    // references.
    for (auto& o : built)
        if (!o->transform.parent()) ctx.roots.push_back(o.get());
    ctx.objectJson = [this](std::string_view path) -> const nlohmann::json* {
        // Siblings may share a name and so a path; the first one recorded wins.
        for (auto& [p, j] : objectJson)
            if (p == path) return j;
        return nullptr;
    };
    ctx.RunDeferred();
}

// Appends the object to `out` ahead of its children, so the root of a tree comes first.
// `pathPrefix` is the parent's path, empty for a root.
void SceneLoader::ReadObject(const nlohmann::json& j, GameObject* parent, Built& out, LoadContext& ctx,
                             const std::string& pathPrefix) {
    if (!j.is_object()) ctx.Expected("an object {\"name\": ..., \"components\": [...]}", j);
    RequireKnownKeys(j, {"name", "tag", "active", "position", "rotation", "scale", "components", "children", "template"},
                     "an object", ctx);

    std::unique_ptr<GameObject> object;
    Built fromTemplate;
    if (j.contains("template")) {
        auto s = ctx.Enter("template");
        const auto& ref = j["template"];
        if (!ref.is_string()) ctx.Expected("a template path such as \"templates/name.json\"", ref);
        std::shared_ptr<JsonTemplate> base;
        try {
            base = assets.Load<JsonTemplate>(ref.get<std::string>());
        } catch (const LoadError& e) {
            // Does not return, so `base` is set when the code goes on.
            ctx.FailOnAsset(ref.get<std::string>(), e);
        }
        fromTemplate = base->Build(world);
        // Relies on the template giving its root as the first object; the others stay behind in
        // fromTemplate.
        object = std::move(fromTemplate.front());
        fromTemplate.erase(fromTemplate.begin());
    } else {
        // A name is needed only here, since a template brings its own.
        if (!j.contains("name")) ctx.Fail("expected a \"name\" for the object");
        auto s = ctx.Enter("name");
        if (!j["name"].is_string() || j["name"].get<std::string>().empty()) ctx.Expected("a non-empty name", j["name"]);
        object = std::make_unique<GameObject>(world, j["name"].get<std::string>());
    }
    GameObject& o = *object;
    // For an object made from a template this replaces the template's name.
    if (j.contains("name")) {
        auto s = ctx.Enter("name");
        FieldCodec<std::string>::Read(j["name"], o.name, ctx);
    }
    // The parent is set before the transform is read, so the file's local values are written last
    // and stand.
    if (parent) o.transform.SetParent(&parent->transform, false);
    ReadTransformAndFlags(j, o, ctx);

    // Uses the final name, after any override: prefix "Player" and name "Gun" give "Player/Gun".
    std::string path = pathPrefix.empty() ? o.name : pathPrefix + "/" + o.name;
    // Records the JSON as written here, with its "template" key if it has one. The objects inside
    // the template get no entry.
    objectJson.emplace_back(path, &j);
    // Moving the pointer leaves the object where it is, so `o` remains valid below.
    out.push_back(std::move(object));
    // A template's own objects follow its root, still parented as the template built them.
    for (auto& rest : fromTemplate) out.push_back(std::move(rest));

    if (j.contains("components")) {
        auto s = ctx.Enter("components");
        const auto& list = j["components"];
        if (!list.is_array()) ctx.Expected("a list of components", list);
        for (std::size_t i = 0; i < list.size(); ++i) {
            auto item = ctx.Enter(i);
            // Each entry makes a new component, so components listed beside a template add to the
            // template's own instead of changing them.
            ReadComponent(list[i], o, ctx);
        }
    }
    if (j.contains("children")) {
        auto s = ctx.Enter("children");
        const auto& list = j["children"];
        if (!list.is_array()) ctx.Expected("a list of objects", list);
        for (std::size_t i = 0; i < list.size(); ++i) {
            auto item = ctx.Enter(i);
            ReadObject(list[i], &o, out, ctx, path);
        }
    }
}

// Touches only what the file gives, so an object made from a template keeps the template's values
// for the other keys.
void SceneLoader::ReadTransformAndFlags(const nlohmann::json& j, GameObject& o, LoadContext& ctx) {
    if (j.contains("tag")) {
        auto s = ctx.Enter("tag");
        FieldCodec<std::string>::Read(j["tag"], o.tag, ctx);
    }
    if (j.contains("active")) {
        auto s = ctx.Enter("active");
        bool active = true;
        FieldCodec<bool>::Read(j["active"], active, ctx);
        o.SetActive(active);
    }
    if (j.contains("position")) {
        auto s = ctx.Enter("position");
        FieldCodec<Vec3>::Read(j["position"], o.transform.localPosition, ctx);
    }
    if (j.contains("rotation")) {
        auto s = ctx.Enter("rotation");
        FieldCodec<float>::Read(j["rotation"], o.transform.localRotation, ctx);
    }
    if (j.contains("scale")) {
        auto s = ctx.Enter("scale");
        const auto& v = j["scale"];
        // A single number scales all axes alike: 2 gives {2, 2, 2}.
        if (v.is_number()) {
            float k = v.get<float>();
            o.transform.localScale = {k, k, k};
        } else {
            FieldCodec<Vec3>::Read(v, o.transform.localScale, ctx);
            // Two numbers leave the depth unscaled: [2, 3] gives {2, 3, 1}.
            if (v.size() == 2) o.transform.localScale.z = 1;
        }
    }
}

void SceneLoader::ReadComponent(const nlohmann::json& j, GameObject& object, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("type")) ctx.Expected("a component {\"type\": \"TypeName\", ...}", j);
    const auto& typeName = j["type"];
    const RegisteredType* type = nullptr;
    {
        // The block ends this scope before the fields are read, so "type" does not appear in their
        // paths.
        auto s = ctx.Enter("type");
        if (!typeName.is_string()) ctx.Expected("a component type name", typeName);
        type = registry.FindByName(typeName.get<std::string>());
        if (!type)
            ctx.Fail("unknown component type \"" + typeName.get<std::string>() + "\"; expected one of " + registry.Names());
    }
    // The component holds its defaults from here on; the loop below overwrites those the file
    // gives.
    Component& component = object.AddComponent(type->Create());
    // nlohmann::json keeps its keys sorted, so fields are read in alphabetical order, not in the
    // order of the file.
    for (auto& [key, value] : j.items()) {
        if (key == "type") continue;
        auto s = ctx.Enter(key);
        const FieldInfo* field = type->FindField(key);
        if (!field) ctx.Fail(UnknownKey(key, type->name, FieldList(*type)));
        if (!field->settable) ctx.Fail(RunTimeState(key, type->name));
        field->read(component, value, ctx);
    }
    // A field left out keeps the component's default, which must keep the field's rule too.
    for (const FieldInfo& field : type->fields)
        if (field.keepsRule && !j.contains(field.name) && !field.keepsRule(component))
            ctx.Fail("expected \"" + field.name + "\": " + field.rule + "; left out, it would be " +
                     JsonExcerpt(field.write(component)));
}

void SceneLoader::RegisterBuildList(World& world, Assets& assets, const Registry& registry,
                                    const std::vector<std::string>& sceneFiles) {
    for (std::size_t i = 0; i < sceneFiles.size(); ++i) {
        std::string file = sceneFiles[i];
        // "scenes/menu.json" becomes "menu.json", then "menu". Without a slash, npos + 1 wraps to
        // 0 and the whole string is kept.
        std::string name = file.substr(file.find_last_of('/') + 1);
        // Cuts at the first dot, so "level.1.json" is registered as "level".
        name = name.substr(0, name.find('.'));
        // The file is read when this function runs, not at registration. It holds `assets` and
        // `registry` by reference, so both must outlive it, while the file name is its own copy.
        world.scenes.Register(static_cast<int>(i), name, [&assets, &registry, file](World& w, Scene&) {
            return SceneLoader(w, assets, registry).BuildScene(file);
        });
    }
}

}  // namespace platform
