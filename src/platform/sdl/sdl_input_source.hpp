#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

union SDL_Event;

namespace platform {

class Input;
class Screen;
class World;

// Turns SDL's pointer and key events into Input's feeding calls.
//
// Positions become output pixels (the Screen service's size) with the origin at the bottom-left corner
// and y up: a window point (x, y) lands at (x * W / w, H - y * H / h) for a window of w x h points
// drawn at W x H pixels; a finger at the window fraction (fx, fy) lands at (fx * W, (1 - fy) * H).
//
// The left mouse button and the fingers are one stream of pointers, numbered from 0 by the lowest free
// number. SDL may mirror one into the other (touches as mouse events, and the mouse as fingers when
// SDL_MOUSE_TOUCH_EVENTS is set); the mirrored copies are ignored, so each press arrives once.
// Keys are named by SDL's key names ("Up", "F11", "Space", "Return"); Escape and a phone's back button
// both arrive as "Back": this is the one place that knows the keyboard's Escape. Losing the window's
// focus cancels every pointer and releases every key.
class SdlInputSource {
public:
    explicit SdlInputSource(World& world);

    // Feeds `event` if it is input; true when it was input (pointer, finger or key), which a caller
    // may then leave alone. Focus loss acts but returns false: the window's owner may want it too.
    bool Handle(const SDL_Event& event);

    // The name under which the key of this SDL key name arrives (compared without regard to case, as
    // Input does): "Escape" and "AC Back" as "Back", "Back" as itself, any other as written; nothing
    // when SDL has no key of that name.
    static std::optional<std::string> KeyName(std::string_view name);

private:
    using FingerKey = std::pair<std::int64_t, std::int64_t>;  // touch device, finger

    bool HandleMouse(const SDL_Event& event);
    bool HandleFinger(const SDL_Event& event);
    bool HandleKey(const SDL_Event& event);
    int Acquire(FingerKey key);
    float PixelsPerPoint(std::uint32_t windowId, bool vertical) const;

    Input& input;
    Screen& screen;
    std::map<FingerKey, int> pointerIds;
};

}  // namespace platform
