/*
 * Checks how Sprite turns the bytes of a picture into a format and a size, and which bytes it
 * refuses. Most cases hand bytes straight to Sprite::FromBytes with a made-up path, which a
 * LoadError must then repeat as its file; one test goes through Assets and fixture files instead.
 * The tables cover sizes and refusals, and the last test guards against refusing XML that is well
 * formed but unusual.
 */
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/load_error.hpp"
#include "platform/render/sprite.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace platform {
namespace sprite_test {
namespace {

// Builds just the start of a PNG, up to the end of the header fields, with no pixel data after it.
// That is enough here because the size is read from the header.
std::string PngHeader(std::uint32_t w, std::uint32_t h) {
    // The length is passed explicitly because the literal holds zero bytes, at the first of which
    // a plain C string would end.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores sizes with the highest byte first: 300 is pushed as 0, 0, 1, 44.
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((v >> shift) & 0xff));
    return bytes + std::string("\x08\x06\0\0\0", 5);
}

struct SizeCase {
    const char* name;
    std::string bytes;
    Sprite::Format format;
    Vec2 pixels;
};

class SpriteSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SpriteSize, ComesFromTheFileAndDefinesTheWorldSize) {
    const SizeCase& c = GetParam();
    auto sprite = Sprite::FromBytes(c.bytes, "sprites/x");
    EXPECT_EQ(sprite->format(), c.format);
    EXPECT_EQ(sprite->pixelSize(), c.pixels);
    // At 100 pixels a unit, the 256 x 128 picture is 2.56 x 1.28 world units.
    EXPECT_EQ(sprite->worldSize(), c.pixels / Sprite::kDefaultPixelsPerUnit);
}

// A width and height in pixels give the size; without them, or with percentages, the last two
// numbers of the viewBox do. They are a size and not a corner, so "10 10 40 30" is 40 x 30 and not
// 30 x 20. The stroke-width case needs the whole attribute name to be matched, or the width would
// come out as 3.
INSTANTIATE_TEST_SUITE_P(
    Files, SpriteSize,
    ::testing::Values(
        SizeCase{"svgWidthHeight", R"(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="128"></svg>)",
                 Sprite::Format::Svg, {256, 128}},
        SizeCase{"svgPixelUnits", R"(<?xml version="1.0"?><svg height='64px' width='32px'/>)", Sprite::Format::Svg,
                 {32, 64}},
        SizeCase{"svgViewBoxOnly", R"(<svg viewBox="0 0 2048,1024" xmlns="http://www.w3.org/2000/svg"></svg>)",
                 Sprite::Format::Svg, {2048, 1024}},
        SizeCase{"svgPercentFallsBackToViewBox", R"(<svg width="100%" height="100%" viewBox="10 10 40 30"></svg>)",
                 Sprite::Format::Svg, {40, 30}},
        SizeCase{"svgStrokeWidthIsNotWidth", R"(<svg stroke-width="3" viewBox="0 0 50 60"></svg>)", Sprite::Format::Svg,
                 {50, 60}},
        SizeCase{"png", PngHeader(300, 1200), Sprite::Format::Png, {300, 1200}}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST(SpriteLoad, UnusableFilesAreRefusedNamingTheFile) {
    World world;
    Assets& assets = world.AddService<Assets>(world, std::filesystem::path(SWERVE_TESTS_DIR) / "platform/render/fixtures");
    auto sprite = assets.Load<Sprite>("sprites/halves.svg");
    EXPECT_EQ(sprite->AssetPath(), "sprites/halves.svg");
    EXPECT_EQ(sprite->pixelSize(), (Vec2{100, 100}));
    EXPECT_EQ(assets.Load<Sprite>("sprites/halves.svg"), sprite);  // cached

    try {
        assets.Load<Sprite>("sprites/missing.svg");
        // FAIL returns from the test at once, so the checks further down are skipped if this file
        // loads.
        FAIL() << "a missing picture loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file, "sprites/missing.svg");
    }
    try {
        Sprite::FromBytes("<html>no picture</html>", "sprites/page.svg");
        FAIL() << "a page that is no picture loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file, "sprites/page.svg");
        EXPECT_NE(e.problem.find("PNG"), std::string::npos);
    }
}

// Every picture here is unusable and gets the one message for a bad sprite, which names the file.
struct BadPicture {
    const char* name;
    std::string bytes;
};

class BadPictures : public ::testing::TestWithParam<BadPicture> {};

TEST_P(BadPictures, AreRefusedWithTheBadSpriteMessage) {
    try {
        Sprite::FromBytes(GetParam().bytes, "sprites/bad.svg");
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file, "sprites/bad.svg");
        EXPECT_NE(e.problem.find("expected a PNG picture or a well-formed SVG picture"), std::string::npos)
            << e.problem;
    }
}

// An opening tag with a valid size and no closing tag, so that what a case appends, or fails to
// append, is the reason for its refusal.
const char* const kHeader = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)";

// The first cases break the XML, the later ones the root element or the size. A size must be more
// than finite: 1e39 is beyond what a float can hold, but 1e38 fits in one and is refused too, as
// is a PNG 100000 pixels wide. Zero is refused in both formats. The garbage body gives its length
// because it has a zero byte in the middle.
INSTANTIATE_TEST_SUITE_P(
    Sprite, BadPictures,
    ::testing::Values(
        BadPicture{"garbageBody", kHeader + std::string("\x13\x9f\x00\xfe<<\x01>q\xc3", 11)},
        BadPicture{"textBodyNeverClosed", kHeader + std::string("just some words")},
        BadPicture{"headerOnly", kHeader},
        BadPicture{"mismatchedClose", kHeader + std::string("<g><rect width='1' height='1'/></svg></g>")},
        BadPicture{"strayAmpersand", kHeader + std::string("<text>a & b</text></svg>")},
        BadPicture{"unquotedAttribute", kHeader + std::string("<rect width=1/></svg>")},
        BadPicture{"trailingGarbage", kHeader + std::string("</svg>trailing")},
        BadPicture{"invalidUtf8", kHeader + std::string("<text>\xc3\x28</text></svg>")},
        BadPicture{"rootIsNotSvg", R"(<html width="64" height="64"><svg width="1" height="1"/></html>)"},
        BadPicture{"widthNaN", R"(<svg width="NaN" height="64" viewBox="0 0 64 64"></svg>)"},
        BadPicture{"heightHuge", R"(<svg width="64" height="1e38"></svg>)"},
        BadPicture{"widthInfinite", R"(<svg width="1e39px" height="64"></svg>)"},
        BadPicture{"widthZero", R"(<svg width="0" height="64"></svg>)"},
        BadPicture{"viewBoxHuge", R"(<svg viewBox="0 0 1e38 64"></svg>)"},
        BadPicture{"pngWithoutWidth", PngHeader(0, 64)},
        BadPicture{"pngHuge", PngHeader(100000, 64)}),
    [](const ::testing::TestParamInfo<BadPicture>& info) { return std::string(info.param.name); });

// What well-formed pictures may hold besides elements: they all load.
TEST(SpriteLoad, TakesTheXmlThatWellFormedPicturesHold) {
    // Between them these hold a byte order mark, a DOCTYPE with and without its own entity, a
    // prefixed root, CDATA with a bare ">", character references, and a processing instruction and
    // comment after the root. All are 8 x 8, so one expected size serves the whole loop.
    for (const char* bytes : {
             "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- made by a tool -->\n"
             "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
             "<svg width=\"8\" height=\"8\"><rect width=\"8\" height=\"8\"/></svg>\n",
             "<!DOCTYPE svg [ <!ENTITY c \"#fff\"> ]><svg width='8' height='8'><rect fill='&c;'/></svg>",
             "<svg:svg xmlns:svg='http://www.w3.org/2000/svg' width='8' height='8'><svg:g/></svg:svg>",
             "<svg width='8' height='8'><style><![CDATA[ a > b { } ]]></style><text>&lt;&#38;&#x41;</text></svg>",
             "<svg width='8' height='8'><g><g><circle r='1'/></g></g><?pi data?></svg><!-- end -->"}) {
        try {
            EXPECT_EQ(Sprite::FromBytes(bytes, "sprites/ok.svg")->pixelSize(), (Vec2{8, 8})) << bytes;
        } catch (const LoadError& e) {
            // Catching inside the loop names the picture that was refused and lets the others
            // still be tried.
            ADD_FAILURE() << bytes << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace sprite_test
}  // namespace platform
