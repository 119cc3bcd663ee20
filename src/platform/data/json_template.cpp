#include "platform/data/json_template.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/registry.hpp"
#include "platform/data/scene_loader.hpp"

#include <set>
#include <stdexcept>

namespace platform {

namespace {
// Template files being loaded right now, to refuse a template that contains itself.
std::set<std::string>& Loading() {
    static std::set<std::string> loading;
    return loading;
}
}  // namespace

std::shared_ptr<JsonTemplate> JsonTemplate::LoadAsset(Assets& assets, const std::string& path) {
    if (!assets.GetRegistry()) throw std::logic_error("templates need the assets' registry");
    if (Loading().count(path)) throw LoadError(path, "", "expected a template that does not contain itself");
    Loading().insert(path);
    try {
        auto loaded = std::make_shared<JsonTemplate>(assets, path, SceneLoader::ParseFile(assets, path));
        loaded->Build(assets.world);  // a trial build checks every field and reference now
        Loading().erase(path);
        return loaded;
    } catch (...) {
        Loading().erase(path);
        throw;
    }
}

std::vector<std::unique_ptr<GameObject>> JsonTemplate::Build(World& world) const {
    return SceneLoader(world, assets, *assets.GetRegistry()).BuildTree(object, path, sceneObject);
}

void FieldCodec<TemplateRef>::Read(const Json& j, TemplateRef& v, LoadContext& ctx) {
    if (j.is_null()) return v.reset();
    if (!j.is_string()) ctx.Expected("a template path \"templates/name.json\", an object path \"#Path\" or null", j);
    std::string path = j.get<std::string>();
    if (path.starts_with('#')) {
        // A copy of an object described in this file: its description, not its state at run time.
        ctx.Defer([&v, &ctx, path] {
            const nlohmann::json* object = ctx.objectJson ? ctx.objectJson(path.substr(1)) : nullptr;
            if (!object) ctx.Fail("expected an object of this file, no object at \"" + path + "\"");
            v = std::make_shared<JsonTemplate>(ctx.assets, ctx.file + path, *object, true);
        });
        return;
    }
    try {
        v = ctx.assets.Load<JsonTemplate>(path);
    } catch (const LoadError& e) {
        ctx.FailOnAsset(path, e);
    }
}

}  // namespace platform
