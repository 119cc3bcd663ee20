/*
 * Binds the keys of a language file to the string members of Translation and reads such files. The
 * table built in Describe serves both sides: parsing fills the members through it, and Find and
 * HasField look names up in it at run time. LoadAsset only fetches the text and leaves the rest to
 * Parse, so both ways in apply the same checks.
 */
#include "locale/translation.hpp"

#include "platform/data/assets.hpp"
#include "platform/data/struct_fields.hpp"

#include <utility>

namespace game {

// A new text needs a member in the class and an entry here; without the entry neither a file nor a
// label's key can reach it. As the entries are required, the new key must also go into each
// language file, or loading that file fails.
void Translation::Describe(platform::StructFields<Translation>& s) {
    s.Name("Translation")
        .Required("Play", &Translation::Play)
        .Required("Options", &Translation::Options)
        .Required("Skins", &Translation::Skins)
        .Required("Music", &Translation::Music)
        .Required("SFX", &Translation::SFX)
        .Required("rewardAd", &Translation::rewardAd)
        .Required("warning", &Translation::warning)
        .Required("topScores", &Translation::topScores)
        .Required("replay", &Translation::replay)
        .Required("paused", &Translation::paused)
        .Required("resume", &Translation::resume)
        .Required("signIn", &Translation::signIn)
        .Required("signOut", &Translation::signOut)
        .Required("leaderboard", &Translation::leaderboard)
        .Required("achievements", &Translation::achievements)
        .Required("quit", &Translation::quit)
        .Required("close", &Translation::close)
        .Required("side", &Translation::side)
        .Required("left", &Translation::left)
        .Required("right", &Translation::right)
        .Required("character", &Translation::character)
        .Required("trail", &Translation::trail)
        .Required("skinDiz", &Translation::skinDiz)
        .Required("skinNyan", &Translation::skinNyan)
        .Required("trailClouds", &Translation::trailClouds)
        .Required("trailStars", &Translation::trailStars)
        .Required("trailRainbow", &Translation::trailRainbow)
        .Required("musicStage", &Translation::musicStage)
        .Required("musicNyan", &Translation::musicNyan)
        .Required("playWithout", &Translation::playWithout)
        .Required("retry", &Translation::retry)
        .Required("quitQuestion", &Translation::quitQuestion)
        .Required("yes", &Translation::yes)
        .Required("no", &Translation::no)
        .Required("restart", &Translation::restart)
        .Required("menu", &Translation::menu)
        .Required("dragToDodge", &Translation::dragToDodge)
        .Required("signedInAs", &Translation::signedInAs)
        .Required("signInForLeaderboard", &Translation::signInForLeaderboard)
        .Required("signInForAchievements", &Translation::signInForAchievements)
        .Required("extraLifeNext", &Translation::extraLifeNext)
        .Required("watchToEnd", &Translation::watchToEnd)
        .Required("gameOver", &Translation::gameOver)
        .Required("yourScore", &Translation::yourScore)
        .Required("best", &Translation::best)
        .Required("newBest", &Translation::newBest)
        .Required("achievementUnlocked", &Translation::achievementUnlocked)
        .Required("firstFlight", &Translation::firstFlight)
        .Required("doubleUp", &Translation::doubleUp)
        .Required("fifty", &Translation::fifty);
}

// Find("Play") gives the address of this object's own Play member, so the pointer is good only
// while the translation lives.
const std::string* Translation::Find(std::string_view field) const {
    return platform::StructFields<Translation>::Of().Member<std::string>(*this, field);
}

// Works on the described names and needs no loaded translation, so a label's key can be checked
// before a language is chosen.
bool Translation::HasField(std::string_view field) { return platform::StructFields<Translation>::Of().Settable(field); }

std::shared_ptr<Translation> Translation::LoadAsset(platform::Assets& assets, const std::string& relativePath) {
    return Parse(assets, assets.ReadText(relativePath), relativePath);
}

std::shared_ptr<Translation> Translation::Parse(platform::Assets& assets, const std::string& text, std::string assetPath) {
    auto translation = std::make_shared<Translation>();
    platform::ReadFileText(assets, text, assetPath, *translation);
    // The reader above still needs the path, so it is moved into the object only now. If the read
    // throws, the half-filled translation goes with the local pointer and no caller sees it.
    translation->assetPath = std::move(assetPath);
    return translation;
}

}  // namespace game
