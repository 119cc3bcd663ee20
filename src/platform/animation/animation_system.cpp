/*
 * Steps the animators in list order, once per hook call. A running frame hands on both its scaled
 * and its unscaled time, a held frame its unscaled time alone. An animator and this service point
 * at each other, so whichever goes first has to clear the other's link.
 */
#include "platform/animation/animation_system.hpp"

#include "platform/animation/animator.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/prefetch.hpp"
#include "platform/core/world.hpp"

namespace platform {

AnimationSystem::AnimationSystem(World& world) : world(world) { world.AddHook(*this, FramePhase::Animation); }

AnimationSystem::~AnimationSystem() {
    world.RemoveHook(*this);
    // An animator may outlive this service; with the pointer cleared, its destructor no longer
    // calls Remove here.
    for (Component* c : animators.Items())
        if (c) static_cast<Animator*>(c)->system = nullptr;
}

void AnimationSystem::Add(Animator& animator) {
    animator.system = this;
    animators.Add(animator);
}

void AnimationSystem::Remove(Animator& animator) {
    animators.Remove(animator);
    animator.system = nullptr;
}

void AnimationSystem::Animate(World& w, float dt) { AdvanceAll(dt, w.time.unscaledDeltaTime); }

// Passing no scaled time differs from passing 0: animators on scaled time are not stepped at all,
// so they take no transition and fire no event.
void AnimationSystem::AnimateHeld(World&, float dt) { AdvanceAll(std::nullopt, dt); }

void AnimationSystem::AdvanceAll(std::optional<float> scaledDt, float unscaledDt) {
    // Animators created by events of this phase start with the next frame.
    animators.Compact();
    const std::size_t count = animators.Size();
    // A handler run inside Advance may add or destroy animators, so the walk ends at the old
    // count, rereads the size and tolerates empty slots.
    for (std::size_t i = 0; i < count && i < animators.Size(); ++i) {
        animators.Prefetch(i);
        // The component asked for far ahead has arrived by half way: now what it points to.
        if (i + kPrefetchNear < animators.Size())
            if (const Component* near = animators[i + kPrefetchNear]) static_cast<const Animator*>(near)->PrefetchStep();
        auto* a = static_cast<Animator*>(animators[i]);
        if (!a || !a->enabled || !a->gameObject().activeInHierarchy() || a->gameObject().IsDestroyed()) continue;
        if (a->unscaledTime) a->Advance(unscaledDt);
        else if (scaledDt) a->Advance(*scaledDt);
    }
}

}  // namespace platform
