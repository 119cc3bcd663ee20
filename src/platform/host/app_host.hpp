#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class RenderBackend;
class World;

// The operating system's side of a run: the window (or the offscreen one), its events and the clock.
// The SDL implementation is made by CreateSdlAppHost (platform/sdl/sdl_app_host.hpp).
class AppHost {
public:
    virtual ~AppHost() = default;

    virtual RenderBackend& Backend() = 0;
    // Joins the world: the event source that feeds input, in the frame's first phase
    // (FramePhase::HostEvents), and the services that need the system (the Device with its locales and
    // rumble). Called once, before anything asks for the Device. The host must outlive the world.
    virtual void Attach(World& world) = 0;
    // True once the window was closed or the system asked the application to end.
    virtual bool CloseRequested() const = 0;
    virtual void ToggleFullscreen() = 0;
    // Seconds on a monotonic clock, for frame times of windowed runs.
    virtual double Seconds() const = 0;
    // Seconds between two pictures of the display the window is on.
    virtual double RefreshPeriod() const = 0;
    // The name under which the key of this name arrives ("Escape" arrives as "Back"), or nothing when no
    // key has it: a script plays its keys as they would arrive, and one naming a key no keyboard has
    // is refused.
    virtual std::optional<std::string> KeyName(std::string_view name) const = 0;
    // Plays frame() once per picture until it returns false, then calls finished(). A desktop host
    // loops here and returns after the last frame. A browser page may not block: its host has the
    // page call frame() at each of its animation frames and returns at once without unwinding the
    // caller, so that both functions and all they use must stay alive on the heap.
    virtual void RunFrames(std::function<bool()> frame, std::function<void()> finished) {
        while (frame()) {}
        finished();
    }
};

}  // namespace platform
