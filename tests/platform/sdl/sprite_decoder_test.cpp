#include "platform/render/sprite.hpp"
#include "platform/sdl/sprite_decode_batch.hpp"
#include "platform/sdl/sprite_decoder.hpp"
#include "../render/recording_backend.hpp"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace platform::testing {
namespace {

// A picture whose every pixel depends on where it is: any mix-up of jobs, rows or sizes shows.
std::string GradientSvg(int width, int height, const char* from, const char* to) {
    const std::string w = std::to_string(width), h = std::to_string(height);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w +
           " " + h + "\"><defs><linearGradient id=\"g\" x1=\"0%\" y1=\"0%\" x2=\"100%\" y2=\"100%\"><stop offset=\"0\" " +
           "stop-color=\"" + from + "\"/><stop offset=\"1\" stop-color=\"" + to + "\"/></linearGradient></defs>" +
           "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"url(#g)\"/><circle cx=\"" + std::to_string(width / 3) +
           "\" cy=\"" + std::to_string(height / 2) + "\" r=\"" + std::to_string(height / 4) + "\" fill=\"#3A2A1E\"/></svg>";
}

// The pixels of a surface as RGBA bytes, row after row.
std::vector<Uint8> Pixels(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    std::vector<Uint8> bytes;
    for (int y = 0; y < rgba->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        bytes.insert(bytes.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return bytes;
}

// The same picture, or the same failure with the same message.
void ExpectSamePicture(const SpriteDecoder::Result& got, const SpriteDecoder::Result& alone) {
    ASSERT_EQ(got.surface == nullptr, alone.surface == nullptr);
    if (!alone.surface) {
        EXPECT_FALSE(got.error.empty());
        EXPECT_EQ(got.error, alone.error);
        return;
    }
    EXPECT_TRUE(got.error.empty());
    EXPECT_EQ(got.flat, alone.flat);
    EXPECT_EQ(got.coverage.has_value(), alone.coverage.has_value());
    EXPECT_EQ(got.surface->w, alone.surface->w);
    EXPECT_EQ(got.surface->h, alone.surface->h);
    EXPECT_EQ(Pixels(got.surface.get()), Pixels(alone.surface.get()));
}

class SpriteDecoderTest : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("LANG", "en_US.UTF-8", 1);
        sprites = {
            Sprite::FromBytes(GradientSvg(400, 120, "#4FA3E0", "#BFE6FF"), "sprites/wide.svg"),
            Sprite::FromBytes(SolidSvg(20, 20, "#FF8A3D"), "sprites/small.svg"),
            Sprite::FromBytes(BrokenPng(), "sprites/broken.png"),
            Sprite::FromBytes(GradientSvg(90, 300, "#4B2E83", "#FF3D57"), "sprites/tall.svg"),
            Sprite::FromBytes(GradientSvg(64, 64, "#FFCF4A", "#FFE9A8"), "sprites/square.svg"),
        };
        // The same sprite at two sizes, and one size twice.
        jobs = {{sprites[0].get(), 512}, {sprites[1].get(), 16}, {sprites[2].get(), 0}, {sprites[3].get(), 181},
                {sprites[4].get(), 64},  {sprites[0].get(), 91},  {sprites[1].get(), 16}};
    }

    std::vector<std::shared_ptr<Sprite>> sprites;
    std::vector<SpriteDecoder::Job> jobs;
};

// Whatever the number of threads, each job's result is the picture that decoding it alone gives, in
// the jobs' order, and a picture that cannot be decoded says why without taking the others with it.
TEST_P(SpriteDecoderTest, DecodingTogetherGivesEachJobThePictureItGetsAlone) {
    const std::vector<SpriteDecoder::Result> together = SpriteDecoder::DecodeAll(jobs, GetParam());
    ASSERT_EQ(together.size(), jobs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(jobs[i].sprite->AssetPath() + " at " + std::to_string(jobs[i].longestPixels));
        ExpectSamePicture(together[i], SpriteDecoder::Decode(*jobs[i].sprite, jobs[i].longestPixels));
    }
}

// Stands for a coverage worked out from the picture: its size, and clear only where asked.
AlphaCoverage ClearCoverage(SDL_Surface* picture) {
    const std::vector<std::uint8_t> clear(static_cast<std::size_t>(picture->w) * picture->h, 0);
    return AlphaCoverage(clear.data(), picture->w, picture->h, 1, picture->w);
}

// Jobs that ask for a coverage get one of their own picture, on whichever thread decoded it; the
// others get none.
TEST_P(SpriteDecoderTest, OnlyJobsThatAskGetTheCoverageOfTheirPicture) {
    for (std::size_t i = 0; i < jobs.size(); i += 2) jobs[i].coverage = &ClearCoverage;
    const std::vector<SpriteDecoder::Result> together = SpriteDecoder::DecodeAll(jobs, GetParam());
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(jobs[i].sprite->AssetPath() + " at " + std::to_string(jobs[i].longestPixels));
        const SDL_Surface* picture = together[i].surface.get();
        ASSERT_EQ(together[i].coverage.has_value(), jobs[i].coverage && picture);
        if (!together[i].coverage) continue;
        EXPECT_EQ(together[i].coverage->Width(), picture->w);
        EXPECT_EQ(together[i].coverage->Height(), picture->h);
        EXPECT_EQ(together[i].coverage->Of(0, 0, picture->w, picture->h), AlphaCoverage::Fill::Clear);
    }
}

// A batch decodes its own copies of the sprites: those asked for may go as soon as it starts. Each SVG
// job's picture is taken once, and is the one decoding it alone gives, coverage included when asked
// for; PNGs are not decoded there.
TEST_P(SpriteDecoderTest, ABatchDecodesInTheBackgroundWhatDecodingAloneGives) {
    struct Expected {
        std::uint64_t id;
        int longest;
        bool svg;
        SpriteDecoder::Result alone;
    };
    jobs[0].coverage = &ClearCoverage;
    std::vector<Expected> expected;
    for (const SpriteDecoder::Job& job : jobs)
        expected.push_back(
            {job.sprite->Id(), job.longestPixels, job.sprite->format() == Sprite::Format::Svg, SpriteDecoder::Decode(job)});
    SpriteDecodeBatch batch(jobs, GetParam());
    jobs.clear();
    sprites.clear();

    EXPECT_EQ(batch.Pending(), 6u);
    for (const Expected& e : expected) {
        SCOPED_TRACE(std::to_string(e.id) + " at " + std::to_string(e.longest));
        std::optional<SpriteDecoder::Result> got = batch.Take(e.id, e.longest);
        ASSERT_EQ(got.has_value(), e.svg);
        if (got) ExpectSamePicture(*got, e.alone);
    }
    EXPECT_EQ(batch.Pending(), 0u);
    EXPECT_FALSE(batch.Take(expected[0].id, expected[0].longest)) << "taken already";
}

INSTANTIATE_TEST_SUITE_P(Threads, SpriteDecoderTest, ::testing::Values(1u, 3u, 64u));


// The plain form the sprite tools write for a filled square, and near forms that are not one colour.
std::string RectSvg(int width, int height, const std::string& rect, const std::string& extra = "") {
    const std::string w = std::to_string(width), h = std::to_string(height);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " +
           h + "\">\n" + rect + "\n" + extra + "</svg>\n";
}

std::string Rect(int width, int height, const std::string& attributes = "fill=\"#FFCF4A\"") {
    return "<rect x=\"0\" y=\"0\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" " +
           attributes + "/>";
}

TEST(SpriteDecoderFlat, OnlyOneOpaqueRectangleOverTheWholeViewIsOneColour) {
    struct Case {
        const char* name;
        std::string svg;
        long colour;
    };
    const Case cases[] = {
        {"filled square", RectSvg(64, 64, Rect(64, 64, "fill=\"#FFFFFF\"")), 0xFFFFFF},
        {"filled band", RectSvg(300, 20, Rect(300, 20)), 0xFFCF4A},
        {"short of the view", RectSvg(64, 64, Rect(63, 64)), -1},
        {"with a stroke", RectSvg(64, 64, Rect(64, 64, "fill=\"#FFCF4A\" stroke=\"#3A2A1E\"")), -1},
        {"part transparent", RectSvg(64, 64, Rect(64, 64, "fill=\"#FFCF4A\" fill-opacity=\"0.5\"")), -1},
        {"a second shape", RectSvg(64, 64, Rect(64, 64), "<circle cx=\"9\" cy=\"9\" r=\"4\" fill=\"#000000\"/>"), -1},
        {"a gradient", GradientSvg(64, 64, "#4FA3E0", "#BFE6FF"), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpriteDecoder::FlatColour(*Sprite::FromBytes(c.svg, "sprites/flat.svg")), c.colour) << c.name;
}

// A flat picture is one pixel of what its full raster holds in every pixel; where the raster's edge
// would fall inside a pixel, the picture is rasterised as any other.
TEST(SpriteDecoderFlat, OnePixelStandsForAFullRasterOnlyWhereThatRasterIsOneColour) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    struct Case {
        int width, height, longest;
        bool flat;
    };
    const Case cases[] = {{64, 64, 1024, true}, {64, 64, 181, true}, {200, 50, 100, true}, {100, 30, 64, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.longest));
        auto flat = Sprite::FromBytes(RectSvg(c.width, c.height, Rect(c.width, c.height)), "sprites/flat.svg");
        // The same picture in a form that is not recognised, so it is rasterised in full.
        auto full = Sprite::FromBytes(RectSvg(c.width, c.height, Rect(c.width, c.height, "fill=\"#FFCF4A\" fill-opacity=\"1\"")),
                                      "sprites/full.svg");
        const SpriteDecoder::Result quick = SpriteDecoder::Decode(*flat, c.longest);
        const SpriteDecoder::Result raster = SpriteDecoder::Decode(*full, c.longest);
        ASSERT_TRUE(quick.surface && raster.surface);
        ASSERT_FALSE(raster.flat);
        EXPECT_EQ(quick.flat, c.flat);
        const std::vector<Uint8> rasterPixels = Pixels(raster.surface.get());
        if (!c.flat) {
            EXPECT_EQ(Pixels(quick.surface.get()), rasterPixels);
            continue;
        }
        ASSERT_EQ(quick.surface->w * quick.surface->h, 1);
        const std::vector<Uint8> one = Pixels(quick.surface.get());
        EXPECT_EQ(one, (std::vector<Uint8>{0xFF, 0xCF, 0x4A, 0xFF}));
        for (std::size_t i = 0; i < rasterPixels.size(); i += 4)
            ASSERT_TRUE(std::equal(one.begin(), one.end(), rasterPixels.begin() + static_cast<long>(i))) << "pixel " << i / 4;
    }
}

}  // namespace
}  // namespace platform::testing
