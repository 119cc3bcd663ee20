/*
 * Turns picture bytes into a Sprite that has a known pixel size and its own id. LoadAsset resolves
 * a path and goes through FromFile, which reads the file and ends in FromBytes, where the format
 * is told from the content and not from the file name. PNG sizes come from fixed header offsets,
 * SVG sizes from the text of the root tag. Pixels are not decoded here, and every failure to open,
 * recognise or measure a picture ends in a LoadError.
 */
#include "platform/render/sprite.hpp"

#include "platform/data/assets.hpp"
#include "platform/data/load_error.hpp"
#include "platform/render/svg_syntax.hpp"

#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

namespace platform {

namespace {

// Starts at 1, so the 0 that a Sprite holds before FromBytes numbers it is not handed out. Atomic,
// so sprites made on several threads still get different ids.
std::atomic<std::uint64_t> nextSpriteId{1};

// The 24 byte minimum covers the signature and the width and height at offsets 16 and 20, so
// FromBytes can read both without a further length check.
bool IsPng(const std::string& bytes) { return bytes.size() >= 24 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0; }

// Going through unsigned char keeps bytes from 0x80 up from being sign-extended into the higher
// bits. Bytes 00 00 01 00 give 256. The caller guarantees four bytes from `at`.
std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
    auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

// The value of attribute `name` inside the tag text, if present.
std::optional<std::string> Attribute(const std::string& tag, const std::string& name) {
    // A match inside a longer name is passed over: in stroke-width="2" the character before
    // "width" is '-', not whitespace, so the search moves on.
    for (std::size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        // A whole attribute name: preceded by whitespace, followed by optional spaces and '='.
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        std::size_t eq = tag.find_first_not_of(" \t\r\n", at + name.size());
        if (eq == std::string::npos || tag[eq] != '=') continue;
        std::size_t quote = tag.find_first_not_of(" \t\r\n", eq + 1);
        if (quote == std::string::npos || (tag[quote] != '"' && tag[quote] != '\'')) continue;
        std::size_t end = tag.find(tag[quote], quote + 1);
        if (end == std::string::npos) return std::nullopt;
        return tag.substr(quote + 1, end - quote - 1);
    }
    return std::nullopt;
}

// The longest side a picture may declare, in pixels; anything larger is a damaged file.
constexpr float kMaxPictureSide = 16384;

bool IsUsableSide(float pixels) { return std::isfinite(pixels) && pixels > 0 && pixels <= kMaxPictureSide; }

// A length in pixels ("256", "256px"). Nothing when the attribute is absent or in another unit
// (percentages), which leaves the size to the viewBox; a number that is no usable size sets `bad`.
std::optional<float> PixelLength(const std::optional<std::string>& text, bool& bad) {
    if (!text) return std::nullopt;
    char* end = nullptr;
    float value = std::strtof(text->c_str(), &end);
    if (end == text->c_str()) return std::nullopt;
    // strtof also accepts "inf" and "nan", which fail here along with zero, negative and oversized
    // numbers.
    if (!IsUsableSide(value)) {
        bad = true;
        return std::nullopt;
    }
    std::string unit(end);
    if (!(unit.empty() || unit == "px")) return std::nullopt;
    return value;
}

// Width and height count only as a pair; with just one of them usable, the viewBox decides both
// sides. A side marked bad rejects the picture even when a viewBox is present.
std::optional<Vec2> SvgSize(const std::string& bytes) {
    std::size_t open = bytes.find("<svg");
    if (open == std::string::npos) return std::nullopt;
    std::size_t close = bytes.find('>', open);
    if (close == std::string::npos) return std::nullopt;
    std::string tag = bytes.substr(open, close - open);
    bool bad = false;
    std::optional<float> w = PixelLength(Attribute(tag, "width"), bad);
    std::optional<float> h = PixelLength(Attribute(tag, "height"), bad);
    if (bad) return std::nullopt;
    if (w && h) return Vec2{*w, *h};
    if (auto box = Attribute(tag, "viewBox")) {
        std::string numbers = *box;
        // The numbers may be split by commas or spaces: "0,0,64,32" becomes "0 0 64 32" and gives
        // 64 x 32. The first two are read only to reach the size.
        for (char& c : numbers)
            if (c == ',') c = ' ';
        std::istringstream in(numbers);
        float x = 0, y = 0, bw = 0, bh = 0;
        if (in >> x >> y >> bw >> bh && IsUsableSide(bw) && IsUsableSide(bh)) return Vec2{bw, bh};
    }
    return std::nullopt;
}

std::string ReadFile(const std::filesystem::path& file, const std::string& assetPath) {
    // Binary mode keeps line-end bytes as they are; the PNG signature itself contains CR and LF.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(assetPath, "/", "cannot open the picture " + file.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

std::shared_ptr<Sprite> Sprite::FromBytes(std::string bytes, std::string assetPath) {
    std::shared_ptr<Sprite> sprite(new Sprite());
    std::optional<Vec2> size;
    if (IsPng(bytes)) {
        sprite->kind = Format::Png;
        size = Vec2{static_cast<float>(BigEndian32(bytes, 16)), static_cast<float>(BigEndian32(bytes, 20))};
        if (!IsUsableSide(size->x) || !IsUsableSide(size->y)) size.reset();
    } else if (IsWellFormedSvg(bytes)) {
        sprite->kind = Format::Svg;
        size = SvgSize(bytes);
    }
    // Still empty for an unknown format as well as for an unusable size, so both share this error.
    // It must come before assetPath is moved from below.
    if (!size)
        throw LoadError(assetPath, "/",
                        "expected a PNG picture or a well-formed SVG picture with a width and height or a viewBox, "
                        "1 to " + std::to_string(static_cast<int>(kMaxPictureSide)) + " pixels a side");
    sprite->size = *size;
    sprite->bytes = std::move(bytes);
    sprite->assetPath = std::move(assetPath);
    sprite->id = nextSpriteId++;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::FromFile(const std::filesystem::path& file, std::string assetPath) {
    std::string bytes = ReadFile(file, assetPath);
    return FromBytes(std::move(bytes), std::move(assetPath));
}

std::shared_ptr<Sprite> Sprite::LoadAsset(Assets& assets, const std::string& relativePath) {
    return FromFile(assets.Resolve(relativePath), relativePath);
}

}  // namespace platform
