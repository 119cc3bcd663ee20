#pragma once

#include "platform/core/vec2.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class Assets;

// A picture from the assets folder, SVG or PNG. It keeps the file's bytes; the render backend turns
// them into textures at the pixel size a sprite is drawn at (SVG) or once (PNG).
// World size: the file's declared pixel size divided by pixelsPerUnit (100 unless changed), so a
// 256x256 SVG is 2.56 x 2.56 world units at scale 1.
class Sprite {
public:
    enum class Format { Svg, Png };

    static constexpr float kDefaultPixelsPerUnit = 100;

    // `relativePath` such as "sprites/diz_0.svg"; throws LoadError naming it when the file is missing
    // or is neither a readable SVG nor a PNG.
    static std::shared_ptr<Sprite> LoadAsset(Assets& assets, const std::string& relativePath);
    // The same from any file; `assetPath` is the name it goes by in traces.
    static std::shared_ptr<Sprite> FromFile(const std::filesystem::path& file, std::string assetPath);
    // From bytes already in memory (tests, generated pictures).
    static std::shared_ptr<Sprite> FromBytes(std::string bytes, std::string assetPath);

    const std::string& AssetPath() const { return assetPath; }
    Format format() const { return kind; }
    const std::string& Bytes() const { return bytes; }

    // The file's own size in pixels (SVG: width/height attributes, else its viewBox).
    Vec2 pixelSize() const { return size; }
    float pixelsPerUnit = kDefaultPixelsPerUnit;
    Vec2 worldSize() const { return size / pixelsPerUnit; }
    // A unique number for this sprite, which backends key their textures by.
    std::uint64_t Id() const { return id; }

private:
    Sprite() = default;

    std::string assetPath;
    std::string bytes;
    Format kind = Format::Png;
    Vec2 size;
    std::uint64_t id = 0;
};

}  // namespace platform
