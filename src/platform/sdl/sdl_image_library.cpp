#include "platform/sdl/sdl_image_library.hpp"

#include <SDL.h>
#include <dlfcn.h>

namespace platform {

namespace {

template <typename Function>
void Find(void* handle, const char* symbol, Function& target, std::string& missing) {
    target = reinterpret_cast<Function>(dlsym(handle, symbol));
    if (!target && missing.empty()) missing = symbol;
}

}  // namespace

const SdlImageLibrary& SdlImageLibrary::Get() {
    static const SdlImageLibrary library(kFileName);
    return library;
}

SdlImageLibrary::SdlImageLibrary(const std::string& fileName) {
    void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        problem = error ? error : fileName + ": cannot be loaded";
        return;
    }
    std::string missing;
    Find(handle, "IMG_Load", load, missing);
    Find(handle, "IMG_Load_RW", loadRW, missing);
    Find(handle, "IMG_LoadSizedSVG_RW", loadSizedSvgRW, missing);
    Find(handle, "IMG_SavePNG_RW", savePngRW, missing);
    if (missing.empty()) return;
    problem = fileName + " has no " + missing;
    load = nullptr;
    dlclose(handle);
}

void SdlImageLibrary::Fail(SDL_RWops* release) const {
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
    Fail(nullptr);
    return nullptr;
}

int SdlImageLibrary::SavePngRW(SDL_Surface* surface, SDL_RWops* destination, int freeDestination) const {
    if (Loaded()) return savePngRW(surface, destination, freeDestination);
    Fail(freeDestination ? destination : nullptr);
    return -1;
}

}  // namespace platform
