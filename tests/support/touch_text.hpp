#pragma once

#include "platform/input/input.hpp"

#include <string>

namespace testsupport {

// "0:Began 1:Stationary": every touch of the frame by finger and phase, in order, so that a test can
// compare a frame's touches with one string.
inline std::string TouchText(const platform::Input& input) {
    std::string out;
    for (const platform::Touch& t : input.Touches()) {
        if (!out.empty()) out += ' ';
        out.append(std::to_string(t.fingerId)).append(":").append(platform::TouchPhaseName(t.phase));
    }
    return out;
}

}  // namespace testsupport
