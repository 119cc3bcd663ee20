/*
 * Sorts SDL's events into mouse, finger and key handlers, which convert them and feed Input. The
 * pointerIds map ties both pointer handlers together: a press adds an entry, moves look up its
 * number, and a release or loss of focus removes it. A release without an entry is therefore
 * dropped.
 */
#include "platform/sdl/sdl_input_source.hpp"

#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/render/screen.hpp"

#include <SDL.h>

#include <limits>
#include <string>

namespace platform {

namespace {
// The mouse's place among the fingers; no touch device has this id.
constexpr std::pair<std::int64_t, std::int64_t> kMouse{std::numeric_limits<std::int64_t>::min(), 0};
}  // namespace

SdlInputSource::SdlInputSource(World& world)
    : input(world.GetOrAddService<Input>()), screen(world.GetOrAddService<Screen>()) {}

bool SdlInputSource::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: return HandleMouse(event);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: return HandleFinger(event);
        case SDL_KEYDOWN:
        case SDL_KEYUP: return HandleKey(event);
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input.CancelAll();
                // Cleared together with Input's own pointers: a button or finger let go later
                // finds no entry and sends no second ending, and the next press starts numbering
                // from 0 again.
                pointerIds.clear();
            }
            return false;
        default: return false;
    }
}

float SdlInputSource::PixelsPerPoint(std::uint32_t windowId, bool vertical) const {
    // Both stay 0 when SDL knows no window of this id, which selects the screen's own scale below
    // and avoids a division by zero.
    int w = 0, h = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
    const int points = vertical ? h : w;
    if (points <= 0) return screen.pixelsPerPoint;
    // Each axis has its own scale: a window 800 points wide drawn at 1600 pixels gives 2
    // horizontally, whatever the vertical one is.
    return static_cast<float>(vertical ? screen.height : screen.width) / static_cast<float>(points);
}

bool SdlInputSource::HandleMouse(const SDL_Event& event) {
    // Mouse events that SDL made up from touches: the fingers themselves are fed.
    const std::uint32_t which = event.type == SDL_MOUSEMOTION ? event.motion.which : event.button.which;
    if (which == SDL_TOUCH_MOUSEID) return true;
    const std::uint32_t windowId = event.type == SDL_MOUSEMOTION ? event.motion.windowID : event.button.windowID;
    const int x = event.type == SDL_MOUSEMOTION ? event.motion.x : event.button.x;
    const int y = event.type == SDL_MOUSEMOTION ? event.motion.y : event.button.y;
    // With a scale of 2 and a screen 1200 pixels high, the window point (100, 50) becomes (200,
    // 1100).
    const Vec2 at{static_cast<float>(x) * PixelsPerPoint(windowId, false),
                  static_cast<float>(screen.height) - static_cast<float>(y) * PixelsPerPoint(windowId, true)};
    auto held = pointerIds.find(kMouse);
    if (event.type == SDL_MOUSEMOTION) {
        // Without the left button held the mouse is no pointer yet, so its motion only hovers.
        if (held == pointerIds.end())
            input.Hover(at);
        else
            input.PointerMove(held->second, at);
        return true;
    }
    // Other buttons are still reported as input, though nothing is fed for them.
    if (event.button.button != SDL_BUTTON_LEFT) return true;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        // A second press without a release between keeps the first number and feeds nothing.
        if (held == pointerIds.end()) input.PointerDown(Acquire(kMouse), at);
    } else if (held != pointerIds.end()) {
        input.PointerUp(held->second, at);
        // Erased after PointerUp has used the number, which is then free for the next press.
        pointerIds.erase(held);
    }
    return true;
}

bool SdlInputSource::HandleFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& finger = event.tfinger;
    // Fingers that SDL made up from the mouse: the mouse itself is fed.
    if (finger.touchId == SDL_MOUSE_TOUCHID) return true;
    const FingerKey key{finger.touchId, finger.fingerId};
    // SDL gives fingers as fractions of the window, so the output size alone scales them: on a
    // 1000 by 800 screen (0.25, 0.25) becomes (250, 600).
    const Vec2 at{finger.x * static_cast<float>(screen.width), (1.0f - finger.y) * static_cast<float>(screen.height)};
    auto held = pointerIds.find(key);
    if (event.type == SDL_FINGERDOWN) {
        if (held == pointerIds.end()) input.PointerDown(Acquire(key), at);
    } else if (held != pointerIds.end()) {
        if (event.type == SDL_FINGERMOTION) {
            input.PointerMove(held->second, at);
        } else {
            input.PointerUp(held->second, at);
            pointerIds.erase(held);
        }
    }
    return true;
}

bool SdlInputSource::HandleKey(const SDL_Event& event) {
    // A held key sends repeated presses; only the first one reaches Input.
    if (event.key.repeat) return true;
    const SDL_Keycode sym = event.key.keysym.sym;
    // A phone's back button and the keyboard's Escape are one key for everything above this layer.
    const bool back = sym == SDLK_AC_BACK || sym == SDLK_ESCAPE || event.key.keysym.scancode == SDL_SCANCODE_AC_BACK;
    const char* name = back ? kBackKey : SDL_GetKeyName(sym);
    // SDL gives an empty name to a key it cannot name, and such a key could not be told from
    // others.
    if (!name || !*name) return true;
    if (event.type == SDL_KEYDOWN)
        input.KeyDown(name);
    else
        input.KeyUp(name);
    return true;
}

std::optional<std::string> SdlInputSource::KeyName(std::string_view name) {
    const std::string text(name);
    // Tested before asking SDL, because this is the name used above this layer and not the one SDL
    // gives those keys.
    if (SDL_strcasecmp(text.c_str(), kBackKey) == 0) return kBackKey;
    const SDL_Keycode key = SDL_GetKeyFromName(text.c_str());
    if (key == SDLK_UNKNOWN) return std::nullopt;
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return kBackKey;
    return text;
}

// Finds the lowest number no held pointer uses and records it for the key. The map is ordered by
// key and not by number, so each clash restarts the scan with the next number. With 0 and 2 held,
// 0 clashes, 1 passes a full scan and is returned.
int SdlInputSource::Acquire(FingerKey key) {
    int id = 0;
    for (bool taken = true; taken; ) {
        taken = false;
        for (auto& [k, used] : pointerIds)
            if (used == id) {
                taken = true;
                ++id;
                break;
            }
    }
    pointerIds[key] = id;
    return id;
}

}  // namespace platform
