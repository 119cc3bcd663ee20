#pragma once

#include "platform/core/service.hpp"

#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>

namespace platform {

class Assets;
class ConfigSections;
class World;

// The assets' config.json as it was read, once, when the world was built: the struct of every section
// the file holds (see ConfigSections). The services are made from it; a section is looked up by the
// struct it was read into.
class Configuration : public Service {
public:
    // Reads config.json of `assets` against `sections` and keeps it in the world. Throws LoadError.
    static const Configuration& Load(World& world, Assets& assets, const ConfigSections& sections);
    // The world's configuration; null for a world made by hand, without one.
    static const Configuration* Of(const World& world);

    // The section read into an S, or null when the file does not hold it.
    template <class S>
    const S* Find() const {
        auto it = sections.find(std::type_index(typeid(S)));
        return it == sections.end() ? nullptr : static_cast<const S*>(it->second.get());
    }

    void Set(std::type_index type, std::shared_ptr<const void> section) { sections[type] = std::move(section); }

private:
    std::map<std::type_index, std::shared_ptr<const void>> sections;
};

}  // namespace platform
