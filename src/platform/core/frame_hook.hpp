#pragma once

namespace platform {

class World;

// Where a hook stands in the frame. Each step of the frame (World::Frame) calls the hooks phase by phase
// in this order, and the hooks of one phase in the order they were added, so that the frame's order is
// written here rather than left to which service happened to be made first:
//   HostEvents  the window's and the system's events, fed to Input
//   Script      played or generated input (a script, an automatic player), fed to Input after them
//   Input       Input settles the frame's touches and keys, and overlays claim them
//   Services    platform services deliver what came due (completions, loaded advertisements)
//   Interface   the interface reads the pointer and runs the handlers of what was pressed
//   Physics     fixed steps of the physics world
//   Animation   animators advance and deliver their events
//   Render      the picture is drawn
//   Sound       the frame's sound is mixed, after everything that could start or stop a sound
enum class FramePhase { HostEvents, Script, Input, Services, Interface, Physics, Animation, Render, Sound };

// A system that takes part in the frame: input, physics, animation, drawing. Each step is called on
// every hook in the order of the hooks' phases (see FramePhase).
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
