#pragma once

#include <cstdint>

namespace platform {

// Frame times summed in float drift by a few microseconds; a wait or timer due within this is due now.
inline constexpr double kTimeTolerance = 1e-5;

// The clock of one world. Sampled once per frame: every step of a frame sees the same values.
//
// Frames go on while the world is paused (the application in the background, or the game holding
// itself paused), but the world's time does not: `time` and `unscaledTime` stand still and the
// deltas are zero, so that nothing jumps when it steps again. Only `frameCount` and `runTime`, the
// run's own clock, count every frame.
struct Time {
    double time = 0;              // scaled seconds the world has stepped
    double unscaledTime = 0;
    float deltaTime = 0;          // this frame's scaled seconds; 0 in a frame that does not step
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    std::uint64_t frameCount = 0;
    double runTime = 0;           // seconds of every frame since the world began, paused ones included

    // The start of every frame.
    void BeginFrame(float dt) {
        ++frameCount;
        runTime += dt;
        deltaTime = unscaledDeltaTime = 0;
    }
    // The frame steps the world by `dt` unscaled seconds.
    void Advance(float dt) {
        unscaledDeltaTime = dt;
        deltaTime = dt * timeScale;
        unscaledTime += dt;
        time += deltaTime;
    }

    // Whether something due at `due` seconds of scaled time is due in this frame.
    bool IsDue(double due) const { return due <= time + kTimeTolerance; }
};

}  // namespace platform
