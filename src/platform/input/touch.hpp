#pragma once

#include "platform/core/vec2.hpp"

namespace platform {

// Where a touch stands in its life during one frame.
//   Began       the frame it went down (also when it moved in that frame)
//   Moved       a later frame in which its position changed
//   Stationary  a later frame in which it was held still
//   Ended       the frame it lifted; it is gone the frame after
//   Canceled    the frame the system took it away (focus lost); gone the frame after
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger, or the mouse's primary button, in one frame. Positions are screen pixels with the origin
// at the bottom-left corner and y up.
struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;  // since the previous frame; zero in the frame it began
    TouchPhase phase = TouchPhase::Began;
};

const char* TouchPhaseName(TouchPhase phase);

}  // namespace platform
