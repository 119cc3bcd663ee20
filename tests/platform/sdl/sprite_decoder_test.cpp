#include "platform/render/sprite.hpp"
#include "platform/sdl/sprite_decoder.hpp"
#include "../render/recording_backend.hpp"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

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
        const SpriteDecoder::Result alone = SpriteDecoder::Decode(*jobs[i].sprite, jobs[i].longestPixels);
        ASSERT_EQ(together[i].surface == nullptr, alone.surface == nullptr);
        if (!alone.surface) {
            EXPECT_FALSE(together[i].error.empty());
            EXPECT_EQ(together[i].error, alone.error);
            continue;
        }
        EXPECT_TRUE(together[i].error.empty());
        EXPECT_EQ(together[i].surface->w, alone.surface->w);
        EXPECT_EQ(together[i].surface->h, alone.surface->h);
        EXPECT_EQ(Pixels(together[i].surface.get()), Pixels(alone.surface.get()));
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, SpriteDecoderTest, ::testing::Values(1u, 3u, 64u));

}  // namespace
}  // namespace platform::testing
