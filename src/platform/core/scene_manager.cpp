/*
 * Replaces the active scene with one made by a registered builder. LoadScene only records an
 * index, which ApplyPendingLoad carries out later, while LoadSceneNow goes straight to Load. Load
 * builds the new objects, removes the old ones, adopts the new and then tells the subscribers.
 */
#include "platform/core/scene_manager.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

#include <stdexcept>

namespace platform {

SceneManager::SceneManager(World& world) : world(world) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
    // Registering an index again replaces its earlier entry.
    builders[buildIndex] = Entry{std::move(name), std::move(builder)};
}

void SceneManager::LoadScene(int buildIndex) {
    if (!Has(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build");
        return;
    }
    pending = buildIndex;
}

void SceneManager::LoadSceneNow(int buildIndex) {
    if (!Has(buildIndex)) throw std::out_of_range("no scene with build index " + std::to_string(buildIndex));
    Load(buildIndex);
}

void SceneManager::ApplyPendingLoad() {
    if (!pending) return;
    int index = *pending;
    // Cleared before loading, so that a LoadScene call made by a handler during the load stays
    // pending for the next time, and a builder that throws is not retried.
    pending.reset();
    Load(index);
}

void SceneManager::Load(int buildIndex) {
    const Entry& entry = builders.at(buildIndex);
    auto next = std::make_unique<Scene>(buildIndex, entry.name);
    // Build first: a scene that fails to build leaves the running one untouched.
    std::vector<std::unique_ptr<GameObject>> built = entry.builder(world, *next);

    if (active)
        for (GameObject* root : world.RootObjects(active.get())) world.MarkDestroying(*root);
    // The old objects go while their Scene still exists, since they point at it; only the next
    // statement frees it.
    world.FlushDestroyed();

    active = std::move(next);
    if (!built.empty()) world.Adopt(std::move(built), active.get());

    // Handlers may subscribe or unsubscribe while the notice goes round: walk a copy.
    auto current = subscribers;
    for (auto& [id, sub] : current)
        if (sub.owner->alive && subscribers.count(id)) sub.handler(*active, LoadSceneMode::Single);
    std::erase_if(subscribers, [](const auto& entry) { return !entry.second.owner->alive; });
}

int SceneManager::SubscribeLoaded(const Object& owner, LoadedHandler handler) {
    int id = nextId++;
    subscribers.emplace(id, Subscriber{owner.Life(), std::move(handler)});
    return id;
}

void SceneManager::UnsubscribeLoaded(int id) { subscribers.erase(id); }

}  // namespace platform
