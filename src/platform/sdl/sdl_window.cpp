#include "platform/sdl/sdl_window.hpp"

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace platform {

namespace {

constexpr const char* kPlayHeadless = "; to play without a window, start the game with --headless";

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Left to itself, SDL tries every display driver it has and ends on its offscreen one, which opens a
// window nobody sees: a game started away from a desktop would seem to hang. So a window is tried only
// on the displays this process can reach: X11 and Wayland when their variables name one (an unnamed
// Wayland probe also prints a complaint of its own), and the console's DRM. A driver the user names in
// SDL_VIDEODRIVER is theirs to choose, offscreen included.
void ChooseDisplayDrivers(const DisplayOptions& options) {
    // Set before video starts; an override beats SDL_VIDEODRIVER from the environment.
    if (options.headless) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        return;
    }
    if (IsSet("SDL_VIDEODRIVER")) return;
    std::string drivers;
    if (IsSet("DISPLAY")) drivers += "x11,";
    if (IsSet("WAYLAND_DISPLAY")) drivers += "wayland,";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, (drivers + "KMSDRM").c_str());
}

// One line that says what is missing and what to do instead.
std::string NoDisplay(const DisplayOptions& options, const std::string& sdlError) {
    if (options.headless) return "cannot start SDL video: " + sdlError;
    if (!IsSet("SDL_VIDEODRIVER") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
        return std::string("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)") + kPlayHeadless;
    return "cannot open a window on the display (" + sdlError + ")" + kPlayHeadless;
}

}  // namespace

SdlWindow::SdlWindow(const DisplayOptions& options) {
    ChooseDisplayDrivers(options);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(NoDisplay(options, SDL_GetError()));
    Uint32 flags = 0;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, flags);
    if (!window) {
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open the window: " + error + (options.headless ? "" : kPlayHeadless));
    }
}

SdlWindow::~SdlWindow() {
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

unsigned SdlWindow::Id() const { return SDL_GetWindowID(window); }

void SdlWindow::SetFullscreen(bool on) { SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

bool SdlWindow::IsFullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

int SdlWindow::RefreshRate() const {
    constexpr int kUsualRate = 60;
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window, &mode) != 0 || mode.refresh_rate <= 0) return kUsualRate;
    return mode.refresh_rate;
}

int SdlWindow::Width() const {
    int w = 0;
    SDL_GetWindowSize(window, &w, nullptr);
    return w;
}

int SdlWindow::Height() const {
    int h = 0;
    SDL_GetWindowSize(window, nullptr, &h);
    return h;
}

}  // namespace platform
