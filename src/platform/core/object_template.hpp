#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class GameObject;
class World;

// Something that builds a fresh tree of objects on demand: a template file, or a scene object to copy.
// Build returns every object of the tree, the root first, parents before their children; none is live.
class ObjectTemplate {
public:
    virtual ~ObjectTemplate() = default;
    virtual std::vector<std::unique_ptr<GameObject>> Build(World& world) const = 0;
    virtual const std::string& Path() const = 0;
};

}  // namespace platform
