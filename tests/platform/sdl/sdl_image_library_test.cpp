// SDL_image loaded at run time: the system's library decodes and encodes; a missing one fails every
// call the way SDL_image's own failures look, with the reason in SDL's error.
#include "platform/sdl/sdl_image_library.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace sdl_image_library_test {
namespace {

using platform::SdlImageLibrary;

// Checks the image library wrapper in two states: with the system's library bound, and with one
// that could not be bound. The first test sends this small SVG through decoding and PNG encoding
// in memory. The second builds wrappers on unusable file names and expects each call to return its
// failure value, with the load problem in SDL's error. Both tests read the SVG from this string's
// own bytes, so it has to outlive the streams opened on it.
const std::string kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#ff0000"/></svg>)";

TEST(SdlImageLibrary, TheSystemsLibraryDecodesAnSvgAtTheSizeAskedAndEncodesPng) {
    const SdlImageLibrary& library = SdlImageLibrary::Get();
    ASSERT_TRUE(library.Loaded()) << library.LoadProblem();
    // The stream points into kSquare without copying it. LoadSizedSvgRW takes no flag for freeing
    // its source, so the test closes the stream itself.
    SDL_RWops* source = SDL_RWFromConstMem(kSquare.data(), static_cast<int>(kSquare.size()));
    SDL_Surface* surface = library.LoadSizedSvgRW(source, 24, 24);
    SDL_RWclose(source);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    EXPECT_EQ(surface->w, 24);
    EXPECT_EQ(surface->h, 24);

    std::string png(4096, '\0');
    SDL_RWops* out = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    EXPECT_EQ(library.SavePngRW(surface, out, 1), 0) << SDL_GetError();
    // A PNG starts with a non-text byte followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    SDL_FreeSurface(surface);
}

TEST(SdlImageLibrary, WithoutTheLibraryEveryCallFailsAndSaysWhy) {
    struct Case {
        const char* fileName;
        const char* reason;
    };
    const Case cases[] = {
        {"libSDL2_image-missing-for-this-test.so.0", "libSDL2_image-missing-for-this-test.so.0"},
        {"libm.so.6", "libm.so.6 has no IMG_Load"},  // a library, but not SDL_image
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        const SdlImageLibrary library(c.fileName);
        EXPECT_FALSE(library.Loaded());
        EXPECT_NE(library.LoadProblem().find(c.reason), std::string::npos) << library.LoadProblem();
        // The message opens with kFileName even when another file name was tried; the name tried
        // appears in the LoadProblem part.
        const std::string expected = std::string(SdlImageLibrary::kFileName) + " cannot be loaded: ";

        // Clearing first ensures that the text found below was set by this call and not by an
        // earlier one.
        SDL_ClearError();
        EXPECT_EQ(library.Load("/nonexistent.png"), nullptr);
        EXPECT_NE(std::string(SDL_GetError()).find(expected + library.LoadProblem()), std::string::npos) << SDL_GetError();

        SDL_ClearError();
        SDL_RWops* source = SDL_RWFromConstMem(kSquare.data(), static_cast<int>(kSquare.size()));
        EXPECT_EQ(library.LoadRW(source, 1), nullptr);  // the source is freed as asked: the leak check sees it
        EXPECT_NE(std::string(SDL_GetError()).find(expected), std::string::npos) << SDL_GetError();

        source = SDL_RWFromConstMem(kSquare.data(), static_cast<int>(kSquare.size()));
        EXPECT_EQ(library.LoadSizedSvgRW(source, 8, 8), nullptr);
        SDL_RWclose(source);

        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        std::string png(256, '\0');
        EXPECT_EQ(library.SavePngRW(surface, SDL_RWFromMem(png.data(), static_cast<int>(png.size())), 1), -1);
        // The buffer is still all zeros, so the failed save wrote nothing before returning -1.
        EXPECT_EQ(png, std::string(256, '\0'));
        SDL_FreeSurface(surface);
    }
}

}  // namespace
}  // namespace sdl_image_library_test
