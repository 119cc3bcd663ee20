#include "platform/animation/animation_system.hpp"

#include "platform/animation/animator.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"

#include <algorithm>

namespace platform {

AnimationSystem::AnimationSystem(World& world) : world(world) { world.AddHook(*this); }

AnimationSystem::~AnimationSystem() { world.RemoveHook(*this); }

void AnimationSystem::Add(Animator& animator) { animators.emplace_back(&animator); }

void AnimationSystem::Animate(World& w, float dt) { AdvanceAll(dt, w.time.unscaledDeltaTime); }

void AnimationSystem::AnimateHeld(World&, float dt) { AdvanceAll(std::nullopt, dt); }

void AnimationSystem::AdvanceAll(std::optional<float> scaledDt, float unscaledDt) {
    // Animators created by events of this phase start with the next frame.
    const std::size_t count = animators.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = animators[i].get();
        if (!a || !a->enabled || !a->gameObject().activeInHierarchy() || a->gameObject().IsDestroyed()) continue;
        if (a->unscaledTime) a->Advance(unscaledDt);
        else if (scaledDt) a->Advance(*scaledDt);
    }
    std::erase_if(animators, [](const Ref<Animator>& r) { return !r; });
}

}  // namespace platform
