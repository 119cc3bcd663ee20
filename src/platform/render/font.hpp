#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class Assets;

// A font file of the assets folder, TrueType or OpenType. Loading checks that the file is there and
// is a font, so that a text naming a missing font stops the scene load; the text rasteriser opens the
// file at each pixel size it is drawn at.
class Font {
public:
    // `relativePath` such as "fonts/title.ttf"; throws LoadError naming it when the file cannot be
    // read or is not a font.
    static std::shared_ptr<Font> LoadAsset(Assets& assets, const std::string& relativePath);
    // The same from any file; `assetPath` is the name it goes by in traces.
    static std::shared_ptr<Font> FromFile(const std::filesystem::path& file, std::string assetPath);

    const std::string& AssetPath() const { return assetPath; }
    // The file to open.
    const std::filesystem::path& File() const { return file; }

private:
    Font() = default;

    std::string assetPath;
    std::filesystem::path file;
};

}  // namespace platform
