#pragma once

#include "platform/core/frame_hook.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/service.hpp"

#include <vector>

namespace platform {

class Animator;
class World;

// Advances every enabled animator of a shown object in the Animate phase, in the order they were
// created. Created by the first animator; its hook joins the frame then.
class AnimationSystem : public Service, public FrameHook {
public:
    explicit AnimationSystem(World& world);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void Add(Animator& animator);
    void Animate(World&, float dt) override;

private:
    World& world;
    std::vector<Ref<Animator>> animators;
};

}  // namespace platform
