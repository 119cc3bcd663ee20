#pragma once

#include "platform/core/component.hpp"

#include <cstdint>

namespace platform {

class WorldBatch;

// A component that draws in the world pass. The renderer asks every enabled renderable on a shown
// object for its quads, ordered by sortingOrder and then by creation.
class Renderable : public Component {
public:
    Renderable();

    int sortingOrder = 0;

    virtual void CollectWorld(WorldBatch& batch) const = 0;
    // Creation order across all renderables.
    std::uint64_t CreationIndex() const { return creationIndex; }

private:
    std::uint64_t creationIndex;
};

}  // namespace platform
