#pragma once

#include "platform/core/component.hpp"
#include "platform/core/log_once.hpp"
#include "platform/core/ref.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AnimationSystem;
struct AnimationEvent;
struct AnimationTrack;
class AnimatorController;
class GameObject;
template <class T>
class TypeBuilder;

// Plays an AnimatorController on its object. It advances in the frame's Animate phase by the scaled
// frame time (on `unscaledTime`, by the unscaled one, and also while the world is held paused): first a
// transition is taken if one applies, then the state's clip moves on, its tracks write their values, and
// the events it passed call their handlers on the components of this object, in time order. A state just entered shows its clip's first moment in that frame and moves on from
// the next. A non-looping clip stops at its end, so an event at its very end fires once per play.
//
// Triggers stay set until a transition uses them (or ResetTrigger). While the component is disabled
// the animation is frozen: no time passes, nothing is written, no event fires. Showing the object
// again starts over from the default state with no trigger set.
class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    std::shared_ptr<AnimatorController> controller;
    // Whether the animation keeps the run's own time rather than the world's: untouched by the time
    // scale, and going on behind a pause (the pause panel's own entrance). Never in the background.
    bool unscaledTime = false;
    // The current state's name ("" without a controller), for traces.
    std::string state;

    void SetTrigger(std::string name);
    void ResetTrigger(std::string name);
    bool IsTriggerSet(std::string_view name) const;
    // Starts the named state from its beginning now; an unknown name is logged and ignored.
    void Play(std::string stateName);
    const std::string& CurrentStateName() const { return state; }
    // Seconds of clip time since the current state was entered.
    double StateTime() const { return time; }

    void OnCreate() override;
    void OnEnable() override;

    // One Animate phase step of `dt` seconds, scaled or not as the animator runs (the animation service calls it).
    void Advance(float dt);
    // Asks early for the memory a step reads beyond the component's first bytes: its state, its bindings
    // and its object's transform. A walk over many animators calls it a few places ahead of the step.
    void PrefetchStep() const;

    static void Describe(TypeBuilder<Animator>& t);

private:
    friend class AnimationSystem;
    struct Binding {
        const AnimationTrack* track = nullptr;
        bool own = false;         // the animator's own object, which outlives it
        Ref<GameObject> object;  // another one, else unset
        Ref<Component> target;  // the coloured or pictured component, when the property needs one
    };

    void Adopt(bool clearTriggers);
    void Enter(int index);
    void Bind();
    int NextState();
    void Apply();
    void FireEvents();
    void Deliver(const AnimationEvent& event);

    std::shared_ptr<const AnimatorController> running;
    int current = -1;
    double time = 0;
    double eventTime = -1;  // clip time up to which events have fired; -1 before the first moment
    bool fresh = false;
    std::uint64_t entries = 0;
    std::vector<std::string> triggers;
    std::vector<Binding> bindings;
    bool warned = false;
    LogOnce notices;  // a missing state or receiver, reported once each
    AnimationSystem* system = nullptr;  // while it steps this animator
};

}  // namespace platform
