/*
 * Decodes a picture file through SDL into a tightly packed RGBA buffer, freeing both surfaces on
 * the way; a failed load or conversion returns nothing and puts the path and SDL's message in the
 * error.
 */
#include "platform/sdl/png_file.hpp"

#include "platform/sdl/sdl_image_library.hpp"

#include <SDL.h>

#include <cstring>

namespace platform {

std::optional<PixelBuffer> PngFile::Read(const std::filesystem::path& file, std::string& error) {
    SDL_Surface* loaded = SdlImageLibrary::Get().Load(file.c_str());
    if (!loaded) {
        error = file.string() + ": " + SDL_GetError();
        return std::nullopt;
    }
    // Whatever the file holds (palette, grey, RGB), the caller gets 8-bit RGBA in memory order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = file.string() + ": " + SDL_GetError();
        return std::nullopt;
    }
    PixelBuffer pixels;
    pixels.width = rgba->w;
    pixels.height = rgba->h;
    // The cast comes first so that the product is worked out in size_t, not int.
    pixels.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    const auto* rows = static_cast<const std::uint8_t*>(rgba->pixels);
    // A surface's rows start pitch bytes apart, which may exceed this: at width 3 and pitch 16,
    // row 2 is read from byte 32 and written at 24.
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&pixels.rgba[y * rowBytes], rows + static_cast<std::size_t>(y) * rgba->pitch, rowBytes);
    SDL_FreeSurface(rgba);
    return pixels;
}

}  // namespace platform
