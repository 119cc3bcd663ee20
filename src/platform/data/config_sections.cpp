/*
 * Turns a parsed config file into a Configuration, with one struct for each section the file
 * holds. Claim keeps keys and struct types unique as sections are added; Read relies on both,
 * since it looks file keys up through Find and stores each result under its type. Unknown keys are
 * refused before a reader runs.
 */
#include "platform/data/config_sections.hpp"

#include "platform/data/configuration.hpp"
#include "platform/data/known_keys.hpp"

#include <algorithm>
#include <stdexcept>

namespace platform {

std::vector<std::string> ConfigSections::Keys() const {
    std::vector<std::string> keys;
    for (const Section& s : sections) keys.push_back(s.key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

void ConfigSections::Claim(const std::string& key, std::type_index type) const {
    if (Find(key)) throw std::logic_error("configuration section added twice: " + key);
    // Configuration holds one struct per type, so in Set a second section of the same type would
    // replace the first.
    if (std::any_of(sections.begin(), sections.end(), [&](const Section& s) { return s.type == type; }))
        throw std::logic_error("configuration section " + key + " is read into a type that another section uses");
}

const ConfigSections::Section* ConfigSections::Find(const std::string& key) const {
    auto it = std::find_if(sections.begin(), sections.end(), [&](const Section& s) { return s.key == key; });
    return it == sections.end() ? nullptr : &*it;
}

Configuration ConfigSections::Read(const nlohmann::json& file, LoadContext& ctx) const {
    if (!file.is_object()) ctx.Fail("expected an object of the sections " + KeyList(Keys()));
    // Every key first: a misspelt section name is the likeliest fault, and says most.
    for (const auto& [key, value] : file.items()) {
        if (Find(key)) continue;
        auto scope = ctx.Enter(key);
        ctx.Fail(UnknownKey(key, "the configuration", KeyList(Keys())));
    }
    Configuration read;
    for (const Section& s : sections) {
        // A section left out is no error: nothing is set, and Configuration::Find returns null for
        // its struct.
        if (!file.contains(s.key)) continue;
        auto scope = ctx.Enter(s.key);
        read.Set(s.type, s.read(file[s.key], ctx));
    }
    return read;
}

}  // namespace platform
