#pragma once

union SDL_Event;

namespace platform {

class World;

// Tells the world when the application goes to the background and comes back, from SDL's events.
//
// Three things each put it in the background until they are undone: a phone sending the application
// away (SDL_APP_WILLENTERBACKGROUND or DIDENTERBACKGROUND, undone by WILLENTERFOREGROUND or
// DIDENTERFOREGROUND), the window being minimised (undone by restoring or maximising it) and
// the window losing the keyboard focus (undone by regaining it). The world is in the background while
// any of them holds. Window events can be ignored, for a headless run whose offscreen window has no
// focus to lose: there only the application's own events (and an input script) count.
class SdlBackgroundWatch {
public:
    SdlBackgroundWatch(World& world, bool watchWindow) : world(world), watchWindow(watchWindow) {}

    // True when the event was one of those above.
    bool Handle(const SDL_Event& event);

private:
    bool HandleWindow(const SDL_Event& event);
    void Apply();

    World& world;
    bool watchWindow;
    bool sentAway = false;
    bool minimised = false;
    bool unfocused = false;
};

}  // namespace platform
