/*
 * Answers the device backend's questions through SDL, opening a game controller lazily and keeping
 * it between rumbles. Rumble goes through OpenController each time, so a pad unplugged since the
 * last call is replaced.
 */
#include "platform/sdl/sdl_device.hpp"

#include <SDL.h>

#include <cmath>

namespace platform {

SdlDevice::~SdlDevice() {
    // The controller closes first, while the subsystem that owns it is still running.
    if (controller) SDL_GameControllerClose(controller);
    if (controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::vector<std::string> SdlDevice::PreferredLocales() {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    // The array ends at an entry whose language is null. Language "en" with country "GB" gives
    // "en_GB"; without a country, "en".
    for (SDL_Locale* l = locales; l->language; ++l)
        out.push_back(std::string(l->language) + (l->country ? std::string("_") + l->country : std::string()));
    SDL_free(locales);
    return out;
}

SDL_GameController* SdlDevice::OpenController() {
    if (controller && SDL_GameControllerGetAttached(controller)) return controller;
    if (controller) {
        SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    if (!controllersStarted) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
        controllersStarted = true;
    }
    for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i)
        if (SDL_IsGameController(i)) controller = SDL_GameControllerOpen(i);
    return controller;
}

bool SdlDevice::Rumble(float seconds) {
    SDL_GameController* pad = OpenController();
    if (!pad || !SDL_GameControllerHasRumble(pad)) return false;
    // SDL takes whole milliseconds: 0.25 seconds becomes 250.
    const auto ms = static_cast<Uint32>(std::lround(seconds * 1000.0f));
    return SDL_GameControllerRumble(pad, 0xFFFF, 0xFFFF, ms) == 0;
}

}  // namespace platform
