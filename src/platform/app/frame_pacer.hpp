#pragma once

#include <optional>

namespace platform {

// Keeps a windowed loop to at most one frame per refresh of the display, also where presenting does
// not wait for the display (vsync refused or ignored by the driver): after each frame it says how long
// to wait before the next one may start. Frames keep to a fixed beat, so waits follow the display's
// rhythm rather than adding up rounding; a loop that falls more than a period behind takes up the beat
// again from now instead of catching up in a burst.
class FramePacer {
public:
    // period: seconds between two refreshes of the display.
    explicit FramePacer(double period);

    // Called when a frame has been presented, at `now` on a monotonic clock in seconds: the seconds
    // to wait before the next frame starts, 0 when it is due already.
    double WaitAfterFrame(double now);

    double Period() const { return period; }

private:
    double period;
    // When the next frame is due to start, whether or not it is late.
    std::optional<double> beat;
};

}  // namespace platform
