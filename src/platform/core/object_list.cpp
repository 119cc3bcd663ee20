/*
 * Keeps each object's listPlace equal to its index in items, which lets Remove find the slot
 * without a search; Compact renumbers whatever it moves.
 */
#include "platform/core/object_list.hpp"

#include "platform/core/game_object.hpp"

namespace platform {

void ObjectList::Add(std::unique_ptr<GameObject> object) {
    object->listPlace = items.size();
    items.push_back(std::move(object));
}

void ObjectList::Remove(GameObject& object) {
    items[object.listPlace].reset();
    ++holes;
}

void ObjectList::Compact() {
    // With 10 slots, 4 holes stay (8 < 10) and 5 are closed.
    if (holes == 0 || 2 * holes < items.size()) return;
    std::size_t kept = 0;
    for (auto& object : items) {
        if (!object) continue;
        object->listPlace = kept;
        items[kept++] = std::move(object);
    }
    items.resize(kept);
    holes = 0;
}

}  // namespace platform
