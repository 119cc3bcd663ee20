/*
 * Forwards image loading and PNG saving to SDL_image through function pointers, filled in once by
 * the constructor. Each call checks Loaded() first and otherwise goes through Fail, which leaves
 * the reason in SDL's error for the caller to read.
 */
#include "platform/sdl/sdl_image_library.hpp"

#include "platform/core/dynamic_library.hpp"

#include <SDL.h>
#if defined(__EMSCRIPTEN__)
#include <SDL_image.h>
#endif

namespace platform {

const SdlImageLibrary& SdlImageLibrary::Get() {
    static const SdlImageLibrary library(kFileName);
    return library;
}

#if defined(__EMSCRIPTEN__)
// A page loads no libraries at run time: SDL_image is linked into the program.
SdlImageLibrary::SdlImageLibrary(const std::string&)
    : load(IMG_Load), loadRW(IMG_Load_RW), loadSizedSvgRW(IMG_LoadSizedSVG_RW), savePngRW(IMG_SavePNG_RW) {}
#else
SdlImageLibrary::SdlImageLibrary(const std::string& fileName) {
    DynamicLibrary library(fileName);
    library.Find("IMG_Load", load);
    library.Find("IMG_Load_RW", loadRW);
    library.Find("IMG_LoadSizedSVG_RW", loadSizedSvgRW);
    library.Find("IMG_SavePNG_RW", savePngRW);
    problem = library.Problem();
    // One missing function counts as a failed load, so a loaded library has all four pointers set.
    if (problem.empty()) return;
    // Loaded() tests this pointer alone, so clearing it also keeps the other three from being
    // called after the library closes.
    load = nullptr;
    library.Close();
}
#endif

void SdlImageLibrary::Fail(SDL_RWops* release) const {
    // Closed before the error is set, so that an error raised by closing cannot replace the
    // message.
    if (release) SDL_RWclose(release);
    SDL_SetError("%s cannot be loaded: %s", kFileName, problem.c_str());
}

SDL_Surface* SdlImageLibrary::Load(const char* file) const {
    if (Loaded()) return load(file);
    Fail(nullptr);
    return nullptr;
}

SDL_Surface* SdlImageLibrary::LoadRW(SDL_RWops* source, int freeSource) const {
    if (Loaded()) return loadRW(source, freeSource);
    Fail(freeSource ? source : nullptr);
    return nullptr;
}

SDL_Surface* SdlImageLibrary::LoadSizedSvgRW(SDL_RWops* source, int width, int height) const {
    if (Loaded()) return loadSizedSvgRW(source, width, height);
    // This call has no flag to hand the source over, so it stays the caller's to close.
    Fail(nullptr);
    return nullptr;
}

int SdlImageLibrary::SavePngRW(SDL_Surface* surface, SDL_RWops* destination, int freeDestination) const {
    if (Loaded()) return savePngRW(surface, destination, freeDestination);
    Fail(freeDestination ? destination : nullptr);
    return -1;
}

}  // namespace platform
