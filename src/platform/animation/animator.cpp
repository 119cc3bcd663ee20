/*
 * Runs one object's state machine: a step picks up a changed controller, takes at most one
 * transition, moves the clip time, writes the tracks and then fires the events passed. Entering a
 * state resets its clock and resolves its tracks to objects, so later steps just follow stored
 * bindings. Those bindings point into a clip held through `running`, so the two have to change
 * together.
 */
#include "platform/animation/animator.hpp"

#include "platform/animation/animation_clip.hpp"
#include "platform/animation/animation_system.hpp"
#include "platform/animation/animator_controller.hpp"
#include "platform/animation/track_writer.hpp"
#include "platform/core/component_type.hpp"
#include "platform/core/log.hpp"
#include "platform/core/prefetch.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// A looping clip much shorter than a frame would otherwise fire its events without bound in one step.
constexpr double kMaxLoopsPerStep = 64;
}  // namespace

Animator::Animator() = default;
Animator::~Animator() {
    if (system) system->Remove(*this);
}

void Animator::SetTrigger(std::string name) {
    // A trigger is held once: setting it twice before a step lets one transition through, not two.
    if (!IsTriggerSet(name)) triggers.push_back(std::move(name));
}

void Animator::ResetTrigger(std::string name) { std::erase(triggers, name); }

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(triggers.begin(), triggers.end(), name) != triggers.end();
}

void Animator::Play(std::string stateName) {
    // A controller assigned since the last step is taken up first, so the name is looked up in the
    // new one. Triggers already set are kept.
    if (controller != running) Adopt(false);
    int index = running ? running->FindState(stateName) : -1;
    if (index < 0) {
        notices.Warning("Animator on " + gameObject().Path() + ": no state \"" + stateName + "\"");
        return;
    }
    Enter(index);
}

void Animator::OnCreate() { world().GetOrAddService<AnimationSystem>().Add(*this); }

void Animator::OnEnable() { Adopt(true); }

void Animator::Adopt(bool clearTriggers) {
    running = controller;
    if (clearTriggers) triggers.clear();
    current = -1;
    state.clear();
    // These point at tracks of the old clip, which the new `running` may just have released, so
    // they go even when no state is entered.
    bindings.clear();
    if (running && !running->states.empty()) Enter(running->defaultState);
}

void Animator::Enter(int index) {
    current = index;
    state = running->states[static_cast<std::size_t>(index)].name;
    time = 0;
    // Below 0, so that an event at time 0 still fires: FireEvents skips events at or before this
    // mark.
    eventTime = -1;
    fresh = true;
    // Counting entries, rather than comparing indices, lets FireEvents also notice a handler that
    // started the same state over.
    ++entries;
    Bind();
}

// Paths are looked up once per entry, so a child added later is found when a state is next
// entered. A track without a target is left out and the rest still play.
void Animator::Bind() {
    bindings.clear();
    const auto& clip = running->states[static_cast<std::size_t>(current)].clip;
    if (!clip) return;
    for (const AnimationTrack& track : clip->tracks) {
        Transform* found = track.path.empty() ? &transform() : transform().Find(track.path);
        Component* target = found ? FindTrackTarget(found->gameObject(), track) : nullptr;
        if (!found || (NeedsTarget(track) && !target)) {
            // Once per animator: a clip that does not fit its object would otherwise fill the log every play.
            if (!warned)
                Log::Warning("Animator on " + gameObject().Path() + ": clip " + clip->AssetPath() + " animates \"" +
                             track.path + "\", which " + (found ? "has nothing to colour or picture" : "is missing"));
            warned = true;
            continue;
        }
        const bool own = found == &transform();
        bindings.push_back({&track, own, own ? nullptr : &found->gameObject(), target});
    }
}

// Returns the first transition that applies, in list order, or -1. Triggers of transitions passed
// over stay set. `time` keeps growing in a looping clip, so atEnd holds there once one pass is
// done. A state without a clip has length 0 and so has ended by the next check.
int Animator::NextState() {
    const auto& playing = running->states[static_cast<std::size_t>(current)];
    const double length = playing.clip ? playing.clip->length : 0;
    for (const auto& t : running->transitions) {
        if (t.from != AnimatorController::kAnyState && t.from != current) continue;
        if (t.atEnd) {
            if (time >= length) return t.to;
            continue;
        }
        if (!IsTriggerSet(t.trigger) || (t.to == current && !t.toSelf)) continue;
        ResetTrigger(t.trigger);
        return t.to;
    }
    return -1;
}

void Animator::Advance(float dt) {
    if (controller != running) Adopt(false);
    if (current < 0) return;
    // Decided on the time the last step reached, so a clip's end is written and its last events
    // fire before an atEnd transition leaves. For a non-looping clip of length 1 at time 1.2, the
    // last step showed 1.0 and this one moves on.
    if (int next = NextState(); next >= 0) Enter(next);
    const auto& playing = running->states[static_cast<std::size_t>(current)];
    if (fresh) fresh = false;
    else time += static_cast<double>(dt) * playing.speed;
    Apply();
    FireEvents();
}

void Animator::PrefetchStep() const {
    PrefetchMemory(&time);
    PrefetchMemory(bindings.data());
    PrefetchMemory(&gameObject().transform.localRotation);
}

void Animator::Apply() {
    const auto& playing = running->states[static_cast<std::size_t>(current)];
    if (!playing.clip) return;
    const double length = playing.clip->length;
    double at = std::min(time, length);
    // Time 2.25 in a looping clip of length 1 shows 0.25; without the loop it stays at 1. The
    // length is tested because fmod by 0 gives NaN.
    if (playing.loop && length > 0) at = std::fmod(time, length);
    for (const Binding& b : bindings) {
        GameObject* object = b.own ? &gameObject() : b.object.get();
        if (!object || (NeedsTarget(*b.track) && !b.target)) continue;
        WriteTrack(*b.track, *object, b.target.get(), static_cast<float>(at));
    }
}

// Fires the events after `from` and up to and including `to`, so an event on the border of two
// steps fires once.
void Animator::FireEvents() {
    const auto& playing = running->states[static_cast<std::size_t>(current)];
    if (!playing.clip || playing.clip->events.empty()) return;
    // Held: a handler may switch controllers and so release the clip being played.
    const auto clip = playing.clip;
    const bool loop = playing.loop;
    const double length = clip->length;
    const double from = eventTime;
    const double to = loop && length > 0 ? time : std::min(time, length);
    // Moved on before the handlers run: one that enters a state sets this to -1, and a write after
    // it would undo that.
    eventTime = to;
    const std::uint64_t entry = entries;
    // Each pass of a loop fires the clip's events again, shifted by the passes before it.
    const double firstPass = loop && length > 0 ? std::floor(std::max(from, 0.0) / length) : 0;
    // With length 1, from 0.8 and to 2.3, passes 0 to 2 are walked: an event at 0.5 is skipped at
    // 0.5, fires at 1.5 and is not yet due at 2.5. Events beyond the cap are dropped, as eventTime
    // already stands at `to`.
    const double lastPass = loop && length > 0 ? std::min(std::floor(to / length), firstPass + kMaxLoopsPerStep) : 0;
    for (double pass = firstPass; pass <= lastPass; ++pass) {
        for (const AnimationEvent& e : clip->events) {
            const double at = pass * length + e.time;
            if (at <= from || at > to) continue;
            Deliver(e);
            // A handler that started another state, or froze or removed this animator, ends this step.
            if (entries != entry || !enabled || gameObject().IsDestroyed()) return;
        }
    }
}

// Each component whose type has the handler gets the event, so there can be several receivers.
// Without a type directory none is found and the event is reported.
void Animator::Deliver(const AnimationEvent& event) {
    bool received = false;
    const TypeDirectory* types = world().types;
    const auto& components = gameObject().Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        const ComponentType* type = types ? types->Find(typeid(c)) : nullptr;
        if (type && type->HasHandler(event.handler)) {
            type->CallHandler(c, event.handler, event.arg);
            received = true;
        }
    }
    if (!received)
        notices.Warning("Animator on " + gameObject().Path() + ": event \"" + event.handler + "\" of state \"" + state +
                     "\" has no receiver");
}

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller)
        .Field("unscaledTime", &Animator::unscaledTime)
        .State("state", &Animator::state)
        .Handler("SetTrigger", &Animator::SetTrigger)
        .Handler("ResetTrigger", &Animator::ResetTrigger)
        .Handler("Play", &Animator::Play);
}

}  // namespace platform
