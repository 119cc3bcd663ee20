#pragma once

#include "platform/core/service.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace platform {

class Registry;
class World;

// The assets folder of a world and a cache of loaded assets by type and relative path.
// An asset type A provides `static std::shared_ptr<A> LoadAsset(Assets&, const std::string& path)`
// (throwing LoadError or std::runtime_error when the file is unusable) and `const std::string& AssetPath() const`.
class Assets : public Service {
public:
    Assets(World& world, std::filesystem::path root, const Registry* registry = nullptr)
        : world(world), root(std::move(root)), registry(registry) {}

    // The game's settings file at the root of the folder, read by every part that has settings there.
    static constexpr const char* kConfigFile = "config.json";

    World& world;
    const std::filesystem::path& Root() const { return root; }
    std::filesystem::path Resolve(const std::string& relative) const { return root / relative; }
    const Registry* GetRegistry() const { return registry; }
    // Reads a whole file of the assets folder; throws LoadError naming the file when it cannot.
    std::string ReadText(const std::string& relative) const;

    template <class A>
    std::shared_ptr<A> Load(const std::string& relative) {
        auto key = std::make_pair(std::type_index(typeid(A)), relative);
        if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<A>(it->second);
        std::shared_ptr<A> loaded = A::LoadAsset(*this, relative);
        cache[key] = loaded;
        return loaded;
    }
    void Clear() { cache.clear(); }

private:
    std::filesystem::path root;
    const Registry* registry;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
};

}  // namespace platform
