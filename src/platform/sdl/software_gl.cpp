/*
 * Tells software OpenGL from hardware: one function reads the current context's renderer string,
 * the other searches such a string for known rasteriser names.
 */
#include "platform/sdl/software_gl.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace platform {

bool IsSoftwareGl(std::string_view glRenderer) {
    std::string lower(glRenderer);
    // The parameter is unsigned because std::tolower is undefined for negative values other than
    // EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // Hardware drivers may name the compiler they are built with ("LLVM 15"), so only the names of
    // the rasterisers themselves count.
    static constexpr std::array<std::string_view, 6> kSoftware = {
        "llvmpipe", "softpipe", "swrast", "software rasterizer", "software renderer", "basic render driver"};
    // A substring is enough: "llvmpipe (LLVM 15)" matches on its first word, while an empty string
    // matches nothing and gives false.
    return std::any_of(kSoftware.begin(), kSoftware.end(),
                       [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

std::string CurrentGlRenderer() {
    constexpr unsigned kGlRenderer = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned);
    if (!SDL_GL_GetCurrentContext()) return {};
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    // glGetString gives null on an error, and a std::string must not be built from null.
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace platform
