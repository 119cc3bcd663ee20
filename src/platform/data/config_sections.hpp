#pragma once

#include "platform/data/load_context.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace platform {

class Configuration;

// The top-level sections that config.json may hold, and how each is read. A layer that owns a section
// adds it in its Register... list, with the struct it is read into (the platform's in
// RegisterPlatformTypes, the game's in its own list), so that the file is read once, when the world is
// built, and a key that no section claims is refused, while the platform names no section of the game.
class ConfigSections {
public:
    template <class S>
    using Reader = std::function<S(const nlohmann::json&, LoadContext&)>;

    // The section `key`, read by `read` where the context stands (at "/key"). Each key and each struct
    // type is added once.
    template <class S>
    void Add(std::string key, Reader<S> read) {
        Claim(key, std::type_index(typeid(S)));
        sections.push_back({std::move(key), std::type_index(typeid(S)),
                            [read = std::move(read)](const nlohmann::json& j, LoadContext& ctx) -> std::shared_ptr<const void> {
                                return std::make_shared<const S>(read(j, ctx));
                            }});
    }

    // Every key, in alphabetical order, for messages.
    std::vector<std::string> Keys() const;

    // Reads a whole config.json, where `ctx` stands (its top). Throws LoadError naming the file and the
    // JSON path: for a file that is not an object, for a key that no section claims, and for a section
    // its reader refuses. Sections are read in the order they were added.
    Configuration Read(const nlohmann::json& file, LoadContext& ctx) const;

private:
    struct Section {
        std::string key;
        std::type_index type;
        std::function<std::shared_ptr<const void>(const nlohmann::json&, LoadContext&)> read;
    };

    void Claim(const std::string& key, std::type_index type) const;
    const Section* Find(const std::string& key) const;

    std::vector<Section> sections;
};

}  // namespace platform
