/*
 * Makes a Font handle for a path once the file's first four bytes match a known signature; the
 * handle keeps just the two names, not the file's contents.
 */
#include "platform/render/font.hpp"

#include "platform/data/assets.hpp"
#include "platform/data/load_error.hpp"

#include <array>
#include <fstream>
#include <string_view>

namespace platform {

namespace {

// The first four bytes of the font files that the rasteriser reads: TrueType, OpenType with CFF
// outlines, old Apple TrueType, TrueType collections.
bool IsFontSignature(std::string_view head) {
    // The explicit length 4 is needed: a string_view built from a plain char pointer ends at the
    // first zero byte, which here would leave it empty.
    static constexpr std::array<std::string_view, 4> kSignatures = {std::string_view("\0\1\0\0", 4), "OTTO", "true",
                                                                    "ttcf"};
    for (std::string_view signature : kSignatures)
        if (head == signature) return true;
    return false;
}

}  // namespace

std::shared_ptr<Font> Font::FromFile(const std::filesystem::path& file, std::string assetPath) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(assetPath, "/", "cannot open the font " + file.string());
    std::array<char, 4> head{};
    // A file shorter than four bytes fails the read and gets the same error as a wrong signature.
    if (!in.read(head.data(), head.size()) || !IsFontSignature(std::string_view(head.data(), head.size())))
        throw LoadError(assetPath, "/", "expected a TrueType or OpenType font in " + file.string());
    std::shared_ptr<Font> font(new Font());
    font->assetPath = std::move(assetPath);
    font->file = file;
    return font;
}

std::shared_ptr<Font> Font::LoadAsset(Assets& assets, const std::string& relativePath) {
    return FromFile(assets.Resolve(relativePath), relativePath);
}

}  // namespace platform
