/*
 * Keeps components in joining order, with each component storing its own index per kind of list,
 * so that Add, Remove and Contains need no search. The stored index, the two parallel vectors and
 * the hole count must change together.
 */
#include "platform/core/component_list.hpp"

#include "platform/core/component.hpp"

namespace platform {

std::size_t& ComponentList::PlaceOf(Component& component) const {
    return component.listPlaces[static_cast<std::size_t>(kind)];
}

void ComponentList::Add(Component& component) {
    std::size_t& place = PlaceOf(component);
    if (place != kNotListed) return;
    place = items.size();
    items.push_back(&component);
    owners.push_back(component.owner);
}

void ComponentList::Remove(Component& component) {
    std::size_t& place = PlaceOf(component);
    if (place == kNotListed) return;
    items[place] = nullptr;
    owners[place] = nullptr;
    place = kNotListed;
    ++holes;
}

bool ComponentList::Contains(const Component& component) const {
    return component.listPlaces[static_cast<std::size_t>(kind)] != kNotListed;
}

void ComponentList::Compact() {
    // With 10 places, 4 holes are left alone (8 < 10) and 5 are closed.
    if (holes == 0 || 2 * holes < items.size()) return;
    std::size_t kept = 0;
    for (std::size_t place = 0; place < items.size(); ++place) {
        Component* c = items[place];
        if (!c) continue;
        // `kept` never passes `place`, so no unread entry is overwritten.
        PlaceOf(*c) = kept;
        owners[kept] = owners[place];
        items[kept++] = c;
    }
    items.resize(kept);
    owners.resize(kept);
    holes = 0;
}

}  // namespace platform
