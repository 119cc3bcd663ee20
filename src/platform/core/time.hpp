#pragma once

#include <cstdint>

namespace platform {

// Frame times summed in float drift by a few microseconds; a wait or timer due within this is due now.
inline constexpr double kTimeTolerance = 1e-5;

// The clock of one world. Sampled once per frame: every step of a frame sees the same values.
struct Time {
    double time = 0;              // scaled seconds since the world began
    double unscaledTime = 0;
    float deltaTime = 0;          // this frame's scaled seconds
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    std::uint64_t frameCount = 0;

    void Advance(float dt) {
        unscaledDeltaTime = dt;
        deltaTime = dt * timeScale;
        unscaledTime += dt;
        time += deltaTime;
        ++frameCount;
    }

    // Whether something due at `due` seconds of scaled time is due in this frame.
    bool IsDue(double due) const { return due <= time + kTimeTolerance; }
};

}  // namespace platform
