#pragma once

namespace platform {

class World;

// A system that takes part in the frame: input, physics, animation, drawing. Each phase is called on
// every hook in the order the hooks were added.
class FrameHook {
public:
    virtual ~FrameHook() = default;
    virtual void Input(World&) {}
    virtual void FixedStep(World&, float /*step*/) {}
    virtual void Animate(World&, float /*dt*/) {}
    // Instead of Animate in a frame in which the world is held paused while it is still seen (a pause
    // panel is up): `dt` is the frame's own seconds, for what runs on the run's clock rather than the world's.
    virtual void AnimateHeld(World&, float /*dt*/) {}
    virtual void Render(World&) {}
    virtual void EndOfFrame(World&) {}
};

}  // namespace platform
