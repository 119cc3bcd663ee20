#pragma once

#include "platform/core/vec2.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// One timed event of an input script (see script_player.hpp for the file format).
struct ScriptEvent {
    enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, Press, KeyDown, KeyUp, KeyPress, AppBackground, AppForeground };

    Kind kind = Kind::TouchDown;
    // Exactly one is set: seconds of the run's frames since the world began, or a frame number.
    std::optional<double> time;
    std::optional<std::uint64_t> frame;
    int finger = 0;
    // Touches: screen pixels from the bottom-left corner, or fractions of the screen when relative.
    // Empty for a lift or a cancel that keeps the finger's last position.
    std::optional<Vec2> position;
    bool relative = false;
    // Press: the widget's object path; keys: the key name.
    std::string target;
};

}  // namespace platform
