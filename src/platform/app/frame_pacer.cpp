#include "platform/app/frame_pacer.hpp"

#include <algorithm>

namespace platform {

FramePacer::FramePacer(double period) : period(period > 0 ? period : 0) {}

double FramePacer::WaitAfterFrame(double now) {
    // The next frame is due a period after the one that has just ended was; the first one sets the beat.
    double next = beat ? *beat + period : now;
    if (next < now - period) next = now;
    beat = next;
    return std::max(0.0, next - now);
}

}  // namespace platform
