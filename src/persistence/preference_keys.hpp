#pragma once

#include <string_view>

namespace game {

// The keys of the preference store, spelled as they stand in every player's file: renaming one would
// lose that setting on every installation.
namespace keys {
// 1, or absent: the game has not finished its first opening; 0 afterwards.
inline constexpr std::string_view kFirstTimeOpening = "FIRSTTIMEOPENING";
// The music and the sound-effects switches: 1 on, 0 off.
inline constexpr std::string_view kMusicOn = "musicOn";
inline constexpr std::string_view kSfxOn = "sfxOn";
// Which side the character plays on: choices::kLeftToRight or choices::kRightToLeft.
inline constexpr std::string_view kOrientation = "orientation";
// The object names of the chosen skin, trail and stage music.
inline constexpr std::string_view kSelectedSkin = "selectedDiz";
inline constexpr std::string_view kSelectedTrail = "selectedTrail";
inline constexpr std::string_view kSelectedMusic = "selectedBGM";
// 1: sign in to the game services by itself at the next start.
inline constexpr std::string_view kLogin = "login";
// Written once, when absent; the tutorial flags are only logged and the marker is never read.
inline constexpr std::string_view kTutorial = "Tutorial";
inline constexpr std::string_view kIsFirstTime = "IsFirstTime";
// The best score made while nobody was signed in, which the cloud-saved record cannot keep then; absent
// until the first such best.
inline constexpr std::string_view kSignedOutBest = "signedOutBest";
// The game's own: 1 once the first run's hint has seen its first dodge.
inline constexpr std::string_view kDodgeHintSeen = "dodgeHintSeen";
// The achievements the platform has taken from this device, their identifiers joined by "|".
inline constexpr std::string_view kAchievementsUnlocked = "achievementsUnlocked";
}  // namespace keys

// The values the player chooses between, as stored under those keys and as the scenes name the items.
namespace choices {
inline constexpr std::string_view kLeftToRight = "LeftToRight";
inline constexpr std::string_view kRightToLeft = "RightToLeft";
// The skin whose hit and dead pictures are its own; every other skin shows the Nyan ones.
inline constexpr std::string_view kDefaultSkin = "Diz";
// The stage music item that plays the alternative music.
inline constexpr std::string_view kNyanMusic = "NyanMusic";
// Seven tutorial flags, none passed.
inline constexpr std::string_view kNoTutorialSteps = "0|0|0|0|0|0|0";
}  // namespace choices

}  // namespace game
