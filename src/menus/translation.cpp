#include "menus/translation.hpp"

#include "platform/data/assets.hpp"
#include "platform/data/load_error.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace game {

namespace {

using Json = nlohmann::json;

constexpr std::array<std::pair<const char*, std::string Translation::*>, 9> kFields{{
    {"Play", &Translation::Play},
    {"Options", &Translation::Options},
    {"Skins", &Translation::Skins},
    {"Music", &Translation::Music},
    {"SFX", &Translation::SFX},
    {"rewardAd", &Translation::rewardAd},
    {"warning", &Translation::warning},
    {"topScores", &Translation::topScores},
    {"replay", &Translation::replay},
}};

std::string FieldList() {
    std::string all;
    for (auto& [name, member] : kFields) all += (all.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    return all;
}

}  // namespace

std::shared_ptr<Translation> Translation::LoadAsset(platform::Assets& assets, const std::string& relativePath) {
    return Parse(assets.ReadText(relativePath), relativePath);
}

std::shared_ptr<Translation> Translation::Parse(const std::string& text, std::string assetPath) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) throw platform::LoadError(assetPath, "", "expected JSON text");
    if (!j.is_object()) throw platform::LoadError(assetPath, "", "expected an object of the texts " + FieldList());

    auto translation = std::make_shared<Translation>();
    for (auto& [name, member] : kFields) {
        auto it = j.find(name);
        if (it == j.end() || !it->is_string())
            throw platform::LoadError(assetPath, std::string("/") + name, "expected a text");
        translation.get()->*member = it->get<std::string>();
    }
    for (auto& [key, value] : j.items()) {
        bool known = false;
        for (auto& [name, member] : kFields) known = known || key == name;
        if (!known) throw platform::LoadError(assetPath, "/" + key, "unknown text; expected one of " + FieldList());
    }
    translation->assetPath = std::move(assetPath);
    return translation;
}

}  // namespace game
