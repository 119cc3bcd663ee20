#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/load_error.hpp"
#include "platform/render/sprite.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace platform {
namespace {

std::string PngHeader(std::uint32_t w, std::uint32_t h) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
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
    EXPECT_EQ(sprite->worldSize(), c.pixels / Sprite::kDefaultPixelsPerUnit);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SpriteSize,
    ::testing::Values(
        SizeCase{"svgWidthHeight", R"(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="128">)",
                 Sprite::Format::Svg, {256, 128}},
        SizeCase{"svgPixelUnits", R"(<?xml version="1.0"?><svg height='64px' width='32px'>)", Sprite::Format::Svg,
                 {32, 64}},
        SizeCase{"svgViewBoxOnly", R"(<svg viewBox="0 0 2048,1024" xmlns="http://www.w3.org/2000/svg">)",
                 Sprite::Format::Svg, {2048, 1024}},
        SizeCase{"svgPercentFallsBackToViewBox", R"(<svg width="100%" height="100%" viewBox="10 10 40 30">)",
                 Sprite::Format::Svg, {40, 30}},
        SizeCase{"svgStrokeWidthIsNotWidth", R"(<svg stroke-width="3" viewBox="0 0 50 60">)", Sprite::Format::Svg,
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

}  // namespace
}  // namespace platform
