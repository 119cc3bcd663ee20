#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {
class Assets;
template <class S>
class StructFields;
}  // namespace platform

namespace game {

// The interface texts of one language, a file of assets/lang such as
// {"Play": "Jogar", "Options": "Opções", ...}: every field below, and nothing else, each key once.
class Translation {
public:
    static void Describe(platform::StructFields<Translation>& s);

    // Throws platform::LoadError naming the file, the key and what was expected.
    static std::shared_ptr<Translation> LoadAsset(platform::Assets& assets, const std::string& relativePath);
    // The same, from the file's text.
    static std::shared_ptr<Translation> Parse(platform::Assets& assets, const std::string& text, std::string assetPath);

    const std::string& AssetPath() const { return assetPath; }

    std::string Play;
    std::string Options;
    std::string Skins;
    std::string Music;
    std::string SFX;
    std::string rewardAd;
    std::string warning;
    std::string topScores;
    std::string replay;
    std::string paused;
    std::string resume;

    // The menu's other labels: sign-in and service buttons, the options and skins panels, the warning
    // panel's closers and the quit question.
    std::string signIn;
    std::string signOut;
    std::string leaderboard;
    std::string achievements;
    std::string quit;
    std::string close;
    std::string side;
    std::string left;
    std::string right;
    std::string character;
    std::string trail;
    std::string skinDiz;
    std::string skinNyan;
    std::string trailClouds;
    std::string trailStars;
    std::string trailRainbow;
    std::string musicStage;
    std::string musicNyan;
    std::string playWithout;
    std::string retry;
    std::string quitQuestion;
    std::string yes;
    std::string no;

    // The pause panel's other buttons, the first run's hint, the short notices and the panel shown
    // when a run is lost. "{name}" stands for an account's or an achievement's name.
    std::string restart;
    std::string menu;
    std::string dragToDodge;
    std::string signedInAs;
    std::string signInForLeaderboard;
    std::string signInForAchievements;
    std::string extraLifeNext;
    std::string watchToEnd;
    std::string gameOver;
    std::string yourScore;
    std::string best;
    std::string newBest;
    std::string achievementUnlocked;
    // The names of the achievements that play unlocks, as the game-services platform shows them.
    std::string firstFlight;
    std::string doubleUp;
    std::string fifty;

    // The text of the field of that name, or null when there is no such field.
    const std::string* Find(std::string_view field) const;
    static bool HasField(std::string_view field);

private:
    std::string assetPath;
};

}  // namespace game
