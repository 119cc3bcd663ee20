#include "ads/ad_identifiers.hpp"

#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/known_keys.hpp"
#include "platform/data/load_error.hpp"
#include "platform/data/scene_loader.hpp"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace game {

namespace {

using Json = nlohmann::json;
using platform::LoadError;

constexpr const char* kConfigFile = "config.json";

void OnlyKeys(const Json& object, const std::string& at, const char* what, std::initializer_list<const char*> keys) {
    if (!object.is_object()) throw LoadError(kConfigFile, at, "expected an object");
    for (auto& [key, value] : object.items())
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
            throw LoadError(kConfigFile, at + "/" + key, platform::UnknownKey(key, what, platform::KeyList(keys)));
}

std::string Identifier(const Json& object, const std::string& at, const char* key) {
    if (!object.contains(key) || !object[key].is_string() || object[key].get<std::string>().empty())
        throw LoadError(kConfigFile, at + "/" + key, "expected a non-empty identifier");
    return object[key].get<std::string>();
}

AdIdentifiers::Units UnitsAt(const Json& ads, const std::string& at, const char* key) {
    const std::string unitsAt = at + "/" + key;
    if (!ads.contains(key)) throw LoadError(kConfigFile, unitsAt, "expected the ad units {\"banner\", \"interstitial\", \"rewardedVideo\"}");
    const Json& units = ads[key];
    OnlyKeys(units, unitsAt, "ad units", {"banner", "interstitial", "rewardedVideo"});
    return {Identifier(units, unitsAt, "banner"), Identifier(units, unitsAt, "interstitial"),
            Identifier(units, unitsAt, "rewardedVideo")};
}

bool IsTestDevice(const std::string& id) {
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

AdIdentifiers AdIdentifiers::Of(platform::World& world) {
    auto* assets = world.FindService<platform::Assets>();
    if (!assets) throw LoadError(kConfigFile, "/ads", "expected the advertising identifiers, but there are no assets");
    const Json config = platform::SceneLoader::ParseFile(*assets, kConfigFile);
    const std::string at = "/ads";
    if (!config.is_object() || !config.contains("ads"))
        throw LoadError(kConfigFile, at, "expected the advertising identifiers");
    const Json& ads = config["ads"];
    OnlyKeys(ads, at, "the advertising identifiers", {"applicationId", "testDevice", "production", "sample"});
    AdIdentifiers ids;
    ids.applicationId = Identifier(ads, at, "applicationId");
    ids.testDevice = Identifier(ads, at, "testDevice");
    if (!IsTestDevice(ids.testDevice))
        throw LoadError(kConfigFile, at + "/testDevice", "expected 32 lowercase hexadecimal digits");
    ids.production = UnitsAt(ads, at, "production");
    ids.sample = UnitsAt(ads, at, "sample");
    return ids;
}

}  // namespace game
