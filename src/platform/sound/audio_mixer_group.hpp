#pragma once

#include <memory>
#include <string>

namespace platform {

class Assets;
template <class S>
class StructFields;

// An output group that sources send their sound to: a JSON file of the assets folder such as
// audio/music.json {"name": "Music", "volume": 1.0}. A source plays at its own volume times its group's;
// the group is shared by every source that names the file, so changing `volume` turns them all.
class AudioMixerGroup {
public:
    static void Describe(StructFields<AudioMixerGroup>& s);

    // Throws LoadError naming the file, the JSON path and what was expected.
    static std::shared_ptr<AudioMixerGroup> LoadAsset(Assets& assets, const std::string& relativePath);
    // The same, from the file's text.
    static std::shared_ptr<AudioMixerGroup> Parse(Assets& assets, const std::string& text, std::string assetPath);

    const std::string& AssetPath() const { return assetPath; }

    std::string name;
    float volume = 1;  // 0..1

private:
    std::string assetPath;
};

}  // namespace platform
