#pragma once

#include "platform/data/load_error.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Assets;
class GameObject;
class World;

// What a field reader needs while one file is read: where it is (for messages), the assets, and a way
// to resolve references once every object of the file exists.
class LoadContext {
public:
    LoadContext(World& world, Assets& assets, std::string file) : world(world), assets(assets), file(std::move(file)) {}

    World& world;
    Assets& assets;
    const std::string file;

    // The JSON path of the value being read, as a JSON pointer ("/objects/2/components/0/speed").
    std::string Path() const;
    [[noreturn]] void Fail(const std::string& problem) const { throw LoadError(file, Path(), problem); }
    // "expected <what>, got <a short rendering of value>"
    [[noreturn]] void Expected(const std::string& what, const nlohmann::json& value) const;
    // Fails on the asset file `asset` that the value being read refers to and that could not be loaded.
    // A problem with the asset as a whole is reported at this file's JSON path, naming the asset too; a
    // LoadError deeper inside the asset already names its own file and place, and goes on unchanged.
    [[noreturn]] void FailOnAsset(const std::string& asset, const std::exception& problem) const;

    // Steps into a key or index for the lifetime of the returned guard.
    class Scope {
    public:
        Scope(LoadContext& ctx, std::string key) : ctx(ctx) { ctx.path.push_back(std::move(key)); }
        ~Scope() { ctx.path.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& ctx;
    };
    Scope Enter(std::string key) { return Scope(*this, std::move(key)); }
    Scope Enter(std::size_t index) { return Scope(*this, std::to_string(index)); }

    // Runs `fixup` after every object of the file is built, at the JSON path current now.
    void Defer(std::function<void()> fixup);
    void RunDeferred();

    // Resolves "#Root/Child" among the objects of this file; fails with a message when absent.
    GameObject& ResolveObject(std::string_view path);
    // Roots of the file being built, set by the loader.
    std::vector<GameObject*> roots;
    // The JSON of each object of this file by its path, for templates taken from scene objects.
    std::function<const nlohmann::json*(std::string_view)> objectJson;
    // Where a path not found among the file's objects is looked up next (copies of scene objects
    // keep pointing at the scene's objects), or nothing.
    std::function<GameObject*(std::string_view)> outside;

private:
    struct Deferred {
        std::vector<std::string> path;
        std::function<void()> fixup;
    };
    std::vector<std::string> path;
    std::vector<Deferred> deferred;
};

}  // namespace platform
