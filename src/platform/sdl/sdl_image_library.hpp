#pragma once

#include <string>

struct SDL_RWops;
struct SDL_Surface;

namespace platform {

// SDL_image, loaded when the first picture is decoded or encoded rather than linked: a headless run that
// draws no frame never maps it, nor the image libraries it brings (PNG, JPEG, TIFF, WebP and theirs).
// A library once loaded stays loaded. When it cannot be loaded, every call fails as SDL_image's own
// calls fail, with SDL's error saying why, and a source handed over to be freed is freed all the same.
class SdlImageLibrary {
public:
    // The library the package depends on.
    static constexpr const char* kFileName = "libSDL2_image-2.0.so.0";

    // The process's library, loaded at the first call.
    static const SdlImageLibrary& Get();
    // The library of that file name, searched as the dynamic loader searches.
    explicit SdlImageLibrary(const std::string& fileName);
    SdlImageLibrary(const SdlImageLibrary&) = delete;
    SdlImageLibrary& operator=(const SdlImageLibrary&) = delete;

    bool Loaded() const { return load != nullptr; }
    // Why it could not be loaded, or empty.
    const std::string& LoadProblem() const { return problem; }

    SDL_Surface* Load(const char* file) const;
    SDL_Surface* LoadRW(SDL_RWops* source, int freeSource) const;
    SDL_Surface* LoadSizedSvgRW(SDL_RWops* source, int width, int height) const;
    int SavePngRW(SDL_Surface* surface, SDL_RWops* destination, int freeDestination) const;

private:
    void Fail(SDL_RWops* release) const;

    std::string problem;
    SDL_Surface* (*load)(const char*) = nullptr;
    SDL_Surface* (*loadRW)(SDL_RWops*, int) = nullptr;
    SDL_Surface* (*loadSizedSvgRW)(SDL_RWops*, int, int) = nullptr;
    int (*savePngRW)(SDL_Surface*, SDL_RWops*, int) = nullptr;
};

}  // namespace platform
