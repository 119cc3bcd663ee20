/*
 * Reduces SDL's events to three flags and hands the world their combined value. An event that
 * matches no case returns false before Apply, so the world hears nothing of it.
 */
#include "platform/sdl/sdl_background_watch.hpp"

#include "platform/core/world.hpp"

#include <SDL.h>

namespace platform {

bool SdlBackgroundWatch::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: sentAway = true; break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: sentAway = false; break;
        case SDL_WINDOWEVENT:
            if (!HandleWindow(event)) return false;
            break;
        default: return false;
    }
    Apply();
    return true;
}

bool SdlBackgroundWatch::HandleWindow(const SDL_Event& event) {
    // False makes Handle report the event as not its own, and minimised and unfocused then keep
    // their initial false.
    if (!watchWindow) return false;
    switch (event.window.event) {
        // Not hidden and shown: a new window may be hidden and shown again while it opens.
        case SDL_WINDOWEVENT_MINIMIZED: minimised = true; return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised = false; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: unfocused = true; return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: unfocused = false; return true;
        default: return false;
    }
}

// With minimised and unfocused both set, regaining focus alone still passes true; the restore then
// passes false.
void SdlBackgroundWatch::Apply() { world.SetInBackground(sentAway || minimised || unfocused); }

}  // namespace platform
