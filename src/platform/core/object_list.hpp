#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

class GameObject;

// The world's objects in the order they joined, owned here. Leaving costs no search and no move of the
// others: the object's place becomes a hole, and the holes are closed in one pass that keeps the order
// once they make up half the list, so that removing a few objects among many costs about the few.
// Walks see only the objects, never the holes; Remove and Compact only between walks.
class ObjectList {
public:
    using Items = std::vector<std::unique_ptr<GameObject>>;

    // Steps over the holes; yields the owning pointers, as a walk over a vector of them would.
    class Iterator {
    public:
        Iterator(Items::const_iterator at, Items::const_iterator end) : at(at), end(end) { SkipHoles(); }
        const std::unique_ptr<GameObject>& operator*() const { return *at; }
        Iterator& operator++() {
            ++at;
            SkipHoles();
            return *this;
        }
        bool operator==(const Iterator& o) const { return at == o.at; }

    private:
        void SkipHoles() {
            while (at != end && !*at) ++at;
        }
        Items::const_iterator at, end;
    };

    void Add(std::unique_ptr<GameObject> object);
    // Destroys the object, which must be on this list.
    void Remove(GameObject& object);
    // Closes the holes once they are half the list or more.
    void Compact();

    Iterator begin() const { return {items.begin(), items.end()}; }
    Iterator end() const { return {items.end(), items.end()}; }
    // Objects, holes not counted.
    std::size_t size() const { return items.size() - holes; }
    bool empty() const { return size() == 0; }

private:
    Items items;
    std::size_t holes = 0;
};

}  // namespace platform
