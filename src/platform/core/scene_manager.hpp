#pragma once

#include "platform/core/scene.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class GameObject;
class Object;
struct Lifeline;
class World;

// Builds the objects of a scene: every object of the scene, parents before children, none live yet.
// It may throw; then the load does not happen.
using SceneBuilder = std::function<std::vector<std::unique_ptr<GameObject>>(World&, Scene&)>;

// The scenes of the build by index, the active scene, replacing loads and the scene-loaded notice.
class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    void Register(int buildIndex, std::string name, SceneBuilder builder);
    bool Has(int buildIndex) const { return builders.count(buildIndex) != 0; }
    int SceneCountInBuild() const { return static_cast<int>(builders.size()); }

    // Asks for a single (replacing) load; it happens at the end of the frame. The last request wins.
    void LoadScene(int buildIndex);
    // Loads at once, outside a frame (start-up, tests).
    void LoadSceneNow(int buildIndex);
    bool LoadPending() const { return pending.has_value(); }

    Scene* GetActiveScene() const { return active.get(); }
    int ActiveBuildIndex() const { return active ? active->BuildIndex() : -1; }
    Scene& Persistent() { return persistent; }

    using LoadedHandler = std::function<void(Scene&, LoadSceneMode)>;
    // Calls `handler` after each completed load while `owner` lives.
    int SubscribeLoaded(const Object& owner, LoadedHandler handler);
    void UnsubscribeLoaded(int id);

    // The end-of-frame step: carries out a requested load.
    void ApplyPendingLoad();

private:
    struct Subscriber {
        std::shared_ptr<Lifeline> owner;
        LoadedHandler handler;
    };
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    void Load(int buildIndex);

    World& world;
    std::map<int, Entry> builders;
    std::unique_ptr<Scene> active;
    Scene persistent{-1, "DontDestroyOnLoad", true};
    std::optional<int> pending;
    std::map<int, Subscriber> subscribers;
    int nextId = 1;
};

}  // namespace platform
