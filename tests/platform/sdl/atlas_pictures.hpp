#pragma once

#include "platform/render/texture_region.hpp"
#include "platform/sdl/sdl_render_backend.hpp"
#include "platform/sdl/sdl_texture_cache.hpp"

#include <SDL2/SDL.h>

#include <cmath>
#include <string>
#include <vector>

namespace platform::testing {

// A ring of the colour: a picture neither clear nor one flat colour, which goes into an atlas page.
inline std::string RingSvg(int side, const std::string& ring) {
    const std::string s = std::to_string(side), half = std::to_string(side / 2);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + s + "\" height=\"" + s + "\" viewBox=\"0 0 " + s +
           " " + s + "\"><circle cx=\"" + half + "\" cy=\"" + half + "\" r=\"" + std::to_string(side / 3) +
           "\" fill=\"none\" stroke=\"" + ring + "\" stroke-width=\"" + std::to_string(side / 10) + "\"/></svg>";
}

// A texture region as the renderer shows it, copied pixel for pixel to the top-left corner.
inline std::vector<Uint8> ShownRegion(SdlRenderBackend& backend, const TextureRegion& region) {
    SDL_Renderer* renderer = backend.Handle();
    SDL_Texture* texture = backend.Textures().Get(region.texture);
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    const SDL_Rect from{static_cast<int>(std::lround(region.uv.u0 * w)), static_cast<int>(std::lround(region.uv.v0 * h)),
                        static_cast<int>(std::lround((region.uv.u1 - region.uv.u0) * w)),
                        static_cast<int>(std::lround((region.uv.v1 - region.uv.v0) * h))};
    const SDL_Rect to{0, 0, from.w, from.h};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, &from, &to);
    std::vector<Uint8> pixels(static_cast<std::size_t>(from.w) * from.h * 4);
    SDL_RenderReadPixels(renderer, &to, SDL_PIXELFORMAT_RGBA32, pixels.data(), from.w * 4);
    return pixels;
}

}  // namespace platform::testing
