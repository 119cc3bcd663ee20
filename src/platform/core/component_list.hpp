#pragma once

#include "platform/core/prefetch.hpp"

#include <array>
#include <cstddef>
#include <vector>

namespace platform {

class Component;
class GameObject;

// The lists a component can be on at once; it keeps its place in each, so that it leaves without a search.
enum class ComponentListKind : std::size_t {
    All,      // every component of the world's live objects
    Updates,  // those whose type has an Update of its own
    Starts,   // created, not started yet
    System,   // the one system that steps this type (its animation, say)
    Count
};

// Components in the order they joined. Leaving costs no search: the component's place becomes a hole
// (null), and the holes are closed in one pass that keeps the order once they make up half the list,
// so that a removal costs a constant on average. Walkers skip the holes; Compact only between walks.
class ComponentList {
public:
    // A component's place in each kind of list; kNotListed where it is on none of that kind.
    static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
    using Places = std::array<std::size_t, static_cast<std::size_t>(ComponentListKind::Count)>;
    static constexpr Places Unlisted() {
        Places places{};
        places.fill(kNotListed);
        return places;
    }

    explicit ComponentList(ComponentListKind kind) : kind(kind) {}

    void Add(Component& component);
    // Nothing happens when the component is not on this list.
    void Remove(Component& component);
    bool Contains(const Component& component) const;
    // Closes the holes once they are half the list or more.
    void Compact();

    // Walks over many components wait on memory more than they compute: called at each place of a
    // walk, this asks early for the component and the object a few places on, so that many loads are
    // under way at once. The owners are kept beside the components so that asking for an object needs
    // no load of its component first.
    void Prefetch(std::size_t place) const {
        const std::size_t ahead = place + kPrefetchFar;
        if (ahead >= items.size()) return;
        PrefetchMemory(items[ahead]);
        PrefetchMemory(owners[ahead]);
    }

    // Places, holes included.
    std::size_t Size() const { return items.size(); }
    Component* operator[](std::size_t place) const { return items[place]; }
    const std::vector<Component*>& Items() const { return items; }

private:
    std::size_t& PlaceOf(Component& component) const;

    ComponentListKind kind;
    std::vector<Component*> items;
    std::vector<const GameObject*> owners;  // of the components at the same places
    std::size_t holes = 0;
};

}  // namespace platform
