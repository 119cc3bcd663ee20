#pragma once

#include <memory>
#include <string>

namespace platform {
class Assets;
}

namespace game {

// The interface texts of one language, a file of assets/lang such as
// {"Play": "Jogar", "Options": "Opções", ...}: every field below, and nothing else.
class Translation {
public:
    // Throws platform::LoadError naming the file, the key and what was expected.
    static std::shared_ptr<Translation> LoadAsset(platform::Assets& assets, const std::string& relativePath);
    static std::shared_ptr<Translation> Parse(const std::string& text, std::string assetPath);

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

private:
    std::string assetPath;
};

}  // namespace game
