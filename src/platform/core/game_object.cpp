/*
 * Ties an object's components and its place in the hierarchy to the world. An object is shown when
 * its own flag and its parent's computed state both are; SetActive and HierarchyChanged lead to
 * RefreshActive, which recomputes that state down the tree and runs the hooks.
 */
#include "platform/core/game_object.hpp"

#include "platform/core/component.hpp"
#include "platform/core/world.hpp"

namespace platform {

GameObject::GameObject(World& world, std::string name) : name(std::move(name)), worldRef(world) {}

GameObject::~GameObject() = default;

std::string GameObject::Path() const {
    std::string path = name;
    for (Transform* p = transform.parent(); p; p = p->parent()) path = p->gameObject().name + "/" + path;
    return path;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    // The owner comes first because ComponentList::Add copies it beside the component.
    component->owner = this;
    Component& added = *component;
    components.push_back(std::move(component));
    // Until the object is live its components are only stored, and no hook runs.
    if (live) {
        worldRef.RegisterComponent(added);
        if (activeInTree && !destroying) worldRef.ActivateComponent(added);
    }
    return added;
}

void GameObject::SetActive(bool value) {
    if (active == value) return;
    active = value;
    RefreshActive();
}

void GameObject::HierarchyChanged() { RefreshActive(); }

void GameObject::RefreshActive() {
    Transform* parent = transform.parent();
    bool now = active && (!parent || parent->gameObject().activeInTree);
    if (now != activeInTree) {
        // Stored before the hooks and the children's turn, since both may read it: a child with
        // its own flag on stays hidden while this is false.
        activeInTree = now;
        if (live && !destroying) {
            // Index loops: a hook may add components to this object.
            for (std::size_t i = 0; i < components.size(); ++i) {
                Component& c = *components[i];
                if (now) {
                    worldRef.ActivateComponent(c);
                } else if (c.created) {
                    // A component disabled by its own flag gets no OnDisable, but its routines
                    // stop all the same.
                    if (c.enabled) c.OnDisable();
                    c.StopAllRoutines();
                }
            }
        }
    }
    // Children follow even when this object's state is unchanged but theirs may differ (new parent).
    for (std::size_t i = 0; i < transform.children().size(); ++i) transform.children()[i]->gameObject().RefreshActive();
}

}  // namespace platform
