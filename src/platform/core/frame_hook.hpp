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
    virtual void Render(World&) {}
    virtual void EndOfFrame(World&) {}
};

}  // namespace platform
