#pragma once

#include "platform/core/component_list.hpp"
#include "platform/core/frame_hook.hpp"
#include "platform/core/service.hpp"

#include <optional>

namespace platform {

class Animator;
class World;

// Advances every enabled animator of a shown object in the Animate phase, in the order they were
// created: by the frame's scaled time, or its unscaled time for an animator on unscaled time, which alone
// goes on in frames where the world is held paused. Created by the first animator; its hook joins the
// frame then.
class AnimationSystem : public Service, public FrameHook {
public:
    explicit AnimationSystem(World& world);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // An animator joins at its creation step and leaves when it is destroyed.
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Animate(World&, float dt) override;
    void AnimateHeld(World&, float dt) override;

private:
    // Each animator that runs on unscaled time gets `unscaledDt`; the others get `scaledDt`, or nothing
    // when it is empty.
    void AdvanceAll(std::optional<float> scaledDt, float unscaledDt);

    World& world;
    ComponentList animators{ComponentListKind::System};
};

}  // namespace platform
