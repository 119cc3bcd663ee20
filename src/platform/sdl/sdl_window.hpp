#pragma once

#include "platform/sdl/display_options.hpp"

struct SDL_Window;

namespace platform {

// The game's window. Owns a reference on SDL's video subsystem for its lifetime.
// Throws std::runtime_error with SDL's message when the window cannot be opened.
class SdlWindow {
public:
    explicit SdlWindow(const DisplayOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Handle() const { return window; }
    unsigned Id() const;

    // Desktop fullscreen on or off; the logical size is kept for when it is switched off.
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    bool IsFullscreen() const;

    // How often the display the window is on shows a new picture, in Hz; 60 when it does not say.
    int RefreshRate() const;

    // In window points.
    int Width() const;
    int Height() const;

private:
    SDL_Window* window = nullptr;
};

}  // namespace platform
