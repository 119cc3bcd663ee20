/*
 * Reads one language's JSON file into a Translation and looks its texts up by name. LoadAsset
 * fetches the file's text and hands it to Parse, which fills a new object and throws
 * platform::LoadError at the first thing that does not fit. One table of names and members drives
 * the filling, the lookups and the error texts, so they agree on the fields.
 */
#include "menus/translation.hpp"

#include "platform/data/assets.hpp"
#include "platform/data/known_keys.hpp"
#include "platform/data/json_text.hpp"
#include "platform/data/load_error.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace game {

namespace {

using Json = nlohmann::json;

// The size must equal the number of rows: 35 with these 34 rows would leave a last pair with a
// null name, which the loops below would read as a string. More rows than the size do not compile.
constexpr std::array<std::pair<const char*, std::string Translation::*>, 34> kFields{{
    {"Play", &Translation::Play},
    {"Options", &Translation::Options},
    {"Skins", &Translation::Skins},
    {"Music", &Translation::Music},
    {"SFX", &Translation::SFX},
    {"rewardAd", &Translation::rewardAd},
    {"warning", &Translation::warning},
    {"topScores", &Translation::topScores},
    {"replay", &Translation::replay},
    {"signIn", &Translation::signIn},
    {"signOut", &Translation::signOut},
    {"leaderboard", &Translation::leaderboard},
    {"achievements", &Translation::achievements},
    {"quit", &Translation::quit},
    {"close", &Translation::close},
    {"side", &Translation::side},
    {"left", &Translation::left},
    {"right", &Translation::right},
    {"character", &Translation::character},
    {"trail", &Translation::trail},
    {"skinDiz", &Translation::skinDiz},
    {"skinNyan", &Translation::skinNyan},
    {"trailClouds", &Translation::trailClouds},
    {"trailStars", &Translation::trailStars},
    {"trailRainbow", &Translation::trailRainbow},
    {"musicStage", &Translation::musicStage},
    {"musicNyan", &Translation::musicNyan},
    {"playWithout", &Translation::playWithout},
    {"retry", &Translation::retry},
    {"quitQuestion", &Translation::quitQuestion},
    {"yes", &Translation::yes},
    {"no", &Translation::no},
    {"paused", &Translation::paused},
    {"resume", &Translation::resume},
}};

// Only the first name goes without a leading comma, so the list begins "Play", "Options".
std::string FieldList() {
    std::string all;
    for (auto& [name, member] : kFields) all += (all.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    return all;
}

}  // namespace

// Names match exactly, case included: "Music" is found, "music" gives null. The pointer leads into
// this object and is valid no longer than it.
const std::string* Translation::Find(std::string_view field) const {
    for (auto& [name, member] : kFields)
        if (field == name) return &(this->*member);
    return nullptr;
}

bool Translation::HasField(std::string_view field) {
    for (auto& [name, member] : kFields)
        if (field == name) return true;
    return false;
}

std::shared_ptr<Translation> Translation::LoadAsset(platform::Assets& assets, const std::string& relativePath) {
    return Parse(assets.ReadText(relativePath), relativePath);
}

std::shared_ptr<Translation> Translation::Parse(const std::string& text, std::string assetPath) {
    const Json j = platform::ParseJsonText(text, assetPath);
    if (!j.is_object()) throw platform::LoadError(assetPath, "", "expected an object of the texts " + FieldList());

    auto translation = std::make_shared<Translation>();
    for (auto& [name, member] : kFields) {
        auto it = j.find(name);
        // Missing texts are reported before stray keys: a file with "play" in place of "Play"
        // fails here at "/Play", not below at "/play". An empty string is accepted.
        if (it == j.end() || !it->is_string())
            throw platform::LoadError(assetPath, std::string("/") + name, "expected a text");
        translation.get()->*member = it->get<std::string>();
    }
    for (auto& [key, value] : j.items()) {
        if (!HasField(key)) throw platform::LoadError(assetPath, "/" + key, platform::UnknownKey(key, "Translation", FieldList()));
    }
    // Moved last, because the errors above still need the path.
    translation->assetPath = std::move(assetPath);
    return translation;
}

}  // namespace game
