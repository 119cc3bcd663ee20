#include "platform/services/services_settings.hpp"

#include "platform/data/known_keys.hpp"
#include "platform/data/load_error.hpp"

#include <algorithm>

namespace platform {

namespace {

using Json = nlohmann::json;

class SettingsReader {
public:
    explicit SettingsReader(std::string file) : file(std::move(file)) {}

    void OnlyKeys(const Json& object, const std::string& at, const char* what,
                  std::initializer_list<const char*> keys) const {
        if (!object.is_object()) throw LoadError(file, at, "expected an object");
        for (auto& [key, value] : object.items())
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
                throw LoadError(file, at + "/" + key, UnknownKey(key, what, KeyList(keys)));
    }
    std::string Text(const Json& object, const std::string& at, const char* key, std::string fallback) const {
        if (!object.contains(key)) return fallback;
        const Json& value = object[key];
        if (!value.is_string()) throw LoadError(file, at + "/" + key, "expected a string");
        return value.get<std::string>();
    }
    std::vector<ServicesSettings::Entry> Entries(const Json& object, const std::string& at, const char* key) const {
        std::vector<ServicesSettings::Entry> entries;
        if (!object.contains(key)) return entries;
        const Json& list = object[key];
        const std::string listAt = at + "/" + key;
        if (!list.is_array()) throw LoadError(file, listAt, "expected a list of {\"id\", \"name\", \"description\"}");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string entryAt = listAt + "/" + std::to_string(i);
            OnlyKeys(list[i], entryAt, "an entry", {"id", "name", "description"});
            ServicesSettings::Entry entry{Text(list[i], entryAt, "id", ""), Text(list[i], entryAt, "name", ""),
                                          Text(list[i], entryAt, "description", "")};
            if (entry.id.empty()) throw LoadError(file, entryAt + "/id", "expected a non-empty identifier");
            for (const auto& earlier : entries)
                if (earlier.id == entry.id) throw LoadError(file, entryAt + "/id", "expected an identifier not used before");
            if (entry.name.empty()) entry.name = entry.id;
            entries.push_back(std::move(entry));
        }
        return entries;
    }

    std::string file;
};

}  // namespace

ServicesSettings ServicesSettings::FromJson(const Json& services, const std::string& file) {
    ServicesSettings settings;
    if (services.is_null()) return settings;
    const std::string at = "/services";
    SettingsReader in(file);
    in.OnlyKeys(services, at, "the services", {"latencyMs", "player", "leaderboards", "achievements", "panelSprite",
                               "primaryButtonSprite", "secondaryButtonSprite"});
    if (services.contains("latencyMs")) {
        const Json& ms = services["latencyMs"];
        if (!ms.is_number() || ms.get<double>() < 0 || ms.get<double>() > 60000)
            throw LoadError(file, at + "/latencyMs", "expected milliseconds from 0 to 60000");
        settings.latency = ms.get<double>() / 1000.0;
    }
    settings.player = in.Text(services, at, "player", settings.player);
    if (settings.player.empty()) throw LoadError(file, at + "/player", "expected a non-empty name");
    settings.leaderboards = in.Entries(services, at, "leaderboards");
    settings.achievements = in.Entries(services, at, "achievements");
    settings.panelSprite = in.Text(services, at, "panelSprite", "");
    settings.primaryButtonSprite = in.Text(services, at, "primaryButtonSprite", "");
    settings.secondaryButtonSprite = in.Text(services, at, "secondaryButtonSprite", "");
    return settings;
}

const ServicesSettings::Entry* ServicesSettings::FindLeaderboard(const std::string& id) const {
    for (const Entry& e : leaderboards)
        if (e.id == id) return &e;
    return nullptr;
}

const ServicesSettings::Entry* ServicesSettings::FindAchievement(const std::string& id) const {
    for (const Entry& e : achievements)
        if (e.id == id) return &e;
    return nullptr;
}

}  // namespace platform
