#pragma once

#include "platform/core/object.hpp"
#include "platform/core/transform.hpp"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Component;
class ObjectList;
class Scene;
class World;

// A named, tagged object in a scene: a transform, a list of components and an active flag.
class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    Transform transform{*this};

    bool activeSelf() const { return active; }
    bool activeInHierarchy() const { return activeInTree; }
    // Shows or hides the object and its descendants; runs OnEnable / OnDisable (and first creation steps).
    void SetActive(bool value);

    World& world() const { return worldRef; }
    Scene* scene() const { return sceneRef; }
    bool IsLive() const { return live; }
    bool IsDestroyed() const { return destroying; }
    std::string Path() const;

    // Adds a component. On a live, shown object its creation step runs before this returns.
    Component& AddComponent(std::unique_ptr<Component> component);
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        // Through T: Component is not complete here.
        return static_cast<T&>(AddComponent(T::template Make<T>(std::forward<Args>(args)...)));
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        return found;
    }
    // The first T on this object or its descendants, depth first, this object first. Hidden descendants
    // are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInTree) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    // Called by Transform when the parent changes.
    void HierarchyChanged();

private:
    friend class World;
    friend class SceneManager;
    friend class ObjectList;
    void RefreshActive();

    World& worldRef;
    Scene* sceneRef = nullptr;
    bool active = true;
    bool activeInTree = true;
    bool live = false;
    bool destroying = false;
    bool torn = false;
    std::size_t listPlace = 0;  // in the world's object list
    std::vector<std::unique_ptr<Component>> components;
};

}  // namespace platform
