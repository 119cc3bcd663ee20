#include "platform/core/world.hpp"

#include "platform/core/component.hpp"
#include "platform/core/component_type.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/object_template.hpp"

#include <algorithm>

namespace platform {

namespace {
// Never more physics steps in one frame than this, so that a long stall cannot snowball.
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

World::World() = default;

World::~World() {
    DestroyAllObjects();
    hooks.clear();
    while (!services.empty()) services.pop_back();
}

void World::DestroyAllObjects() {
    for (auto& object : objects)
        if (!object->transform.parent()) MarkDestroying(*object);
    FlushDestroyed();
}

bool World::Usable(const Component& c) {
    return c.owner && c.owner->activeInTree && !c.owner->destroying;
}

// The frame, in order: input, start steps, fixed physics steps, frame steps, timers, animation,
// drawing, end of frame (removals, then a requested scene load).
//
// A paused world runs only the input, the drawing (none in the background, where there is nothing to
// see) and the end of frame: the interface still answers, and a scene may still change, but no
// component steps and the world's time stands still. Held, but seen, it also lets the animations that
// run on unscaled time go on (a pause panel sliding in). Whether a frame steps is settled at its start,
// with its time; a pause that comes with the frame's input begins with the next frame, while a resume
// lets this very frame step, so that the world stands still for exactly the frames in between.
void World::Frame(float dt) {
    time.BeginFrame(dt);
    bool stepping = !pause.Paused();
    if (stepping) time.Advance(dt);
    EachHook([this](FrameHook& h) { h.Input(*this); });
    if (!stepping && !pause.Paused()) {
        time.Advance(dt);
        stepping = true;
    }
    if (stepping) {
        RunStartSteps();
        RunFixedSteps();
        RunUpdates(time.deltaTime);
        RunTimers();
        EachHook([this](FrameHook& h) { h.Animate(*this, time.deltaTime); });
    } else if (!pause.InBackground()) {
        EachHook([this, dt](FrameHook& h) { h.AnimateHeld(*this, dt); });
    }
    if (!pause.InBackground())
        EachHook([this](FrameHook& h) { h.Render(*this); });
    FlushDestroyed();
    scenes.ApplyPendingLoad();
    EachHook([this](FrameHook& h) { h.EndOfFrame(*this); });
}

void World::SetInBackground(bool inBackground) {
    if (!pause.SetBackground(inBackground)) return;
    // Components added by a handler wait for the next change.
    const std::size_t count = components.Size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (c && c->created && c->enabled && Usable(*c)) c->OnApplicationPause(inBackground);
    }
}

void World::RunStartSteps() {
    // Start steps may create objects whose components then wait for the next frame. Components of
    // removed objects stay listed until the end of the frame takes them off.
    // (A scene loaded at once from a step empties the list under the walk.)
    const std::size_t count = pendingStart.Size();
    for (std::size_t i = 0; i < count && i < pendingStart.Size(); ++i) {
        pendingStart.Prefetch(i);
        Component* c = pendingStart[i];
        if (!c || c->owner->destroying) continue;
        if (!c->enabled || !c->owner->activeInTree) continue;  // waits until enabled and shown
        pendingStart.Remove(*c);
        c->started = true;
        c->Start();
    }
    pendingStart.Compact();
}

void World::RunFixedSteps() {
    fixedAccumulator += time.deltaTime;
    const double step = time.fixedDeltaTime;
    int steps = 0;
    // The tolerance keeps a frame time equal to the step from losing a step to rounding.
    while (fixedAccumulator + 1e-7 >= step && steps < kMaxFixedStepsPerFrame) {
        EachHook([this](FrameHook& h) { h.FixedStep(*this, time.fixedDeltaTime); });
        fixedAccumulator -= step;
        ++steps;
    }
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator = std::min(fixedAccumulator, step);
    if (fixedAccumulator < 0) fixedAccumulator = 0;
}

void World::RunUpdates(float dt) {
    // Only components with an Update of their own are listed; those added meanwhile wait for their Start.
    const std::size_t count = updaters.Size();
    for (std::size_t i = 0; i < count && i < updaters.Size(); ++i) {
        updaters.Prefetch(i);
        Component* c = updaters[i];
        if (c && c->started && c->enabled && Usable(*c)) c->Update(dt);
    }
}

// Routines first, then delayed calls, then timed removals: a routine's step may schedule either.
void World::RunTimers() {
    ResumeRoutines();
    RunDelayedCalls();
    RunTimedDestroys();
}

void World::ResumeRoutines() {
    // Index loop: a step may start routines on a component not listed yet.
    for (std::size_t i = 0; i < routineOwners.size(); ++i) {
        Component* c = routineOwners[i].get();
        if (!c || c->owner->destroying) continue;
        c->routines.ResumeDue(time);
    }
    std::erase_if(routineOwners, [](const Ref<Component>& r) {
        Component* c = r.get();
        if (c && !c->routines.Empty()) return false;
        if (c) c->routines.listed = false;
        return true;
    });
}

void World::RunDelayedCalls() {
    std::vector<DelayedCall> due;
    std::erase_if(delayedCalls, [&](DelayedCall& call) {
        if (!call.target) return true;
        if (!time.IsDue(call.due) || call.readyFrame > time.frameCount) return false;
        due.push_back(std::move(call));
        return true;
    });
    for (auto& call : due) {
        Component* c = call.target.get();
        if (!c || c->owner->destroying) continue;
        const ComponentType* type = c->Type();
        if (!type || !type->CallHandler(*c, call.handler, {}))
            notices.Error("Invoke: no handler \"" + call.handler + "\" on " + c->owner->Path());
    }
}

void World::RunTimedDestroys() {
    std::vector<GameObject*> expired;
    // Entries whose object is already gone are dropped at once, not kept until they fall due.
    std::erase_if(timedDestroys, [&](const TimedDestroy& d) {
        GameObject* o = d.object.get();
        if (!o) return true;
        if (!time.IsDue(d.due)) return false;
        expired.push_back(o);
        return true;
    });
    for (GameObject* o : expired) Destroy(*o);
}

GameObject& World::CreateObject(std::string name) {
    std::vector<std::unique_ptr<GameObject>> one;
    one.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    return Adopt(std::move(one));
}

GameObject& World::Adopt(std::vector<std::unique_ptr<GameObject>> built, Scene* scene) {
    if (!scene) scene = scenes.GetActiveScene();
    GameObject& first = *built.front();
    std::vector<GameObject*> added;
    added.reserve(built.size());
    for (auto& object : built) {
        object->sceneRef = scene;
        object->live = true;
        added.push_back(object.get());
        objects.Add(std::move(object));
    }
    // Every component is registered before any creation step runs, so that each step sees the whole tree.
    for (GameObject* object : added) {
        Transform* parent = object->transform.parent();
        object->activeInTree = object->active && (!parent || parent->gameObject().activeInTree);
        for (auto& c : object->components) RegisterComponent(*c);
    }
    for (GameObject* object : added) {
        for (std::size_t i = 0; i < object->components.size(); ++i) {
            if (!object->activeInTree || object->destroying) break;
            ActivateComponent(*object->components[i]);
        }
    }
    return first;
}

void World::RegisterComponent(Component& component) {
    components.Add(component);
    if (component.ownUpdate) updaters.Add(component);
}

void World::ActivateComponent(Component& c) {
    if (!c.created) {
        c.created = true;
        pendingStart.Add(c);
        c.OnCreate();
    }
    if (c.enabled && c.owner->activeInTree && !c.owner->destroying) c.OnEnable();
}

GameObject& World::Instantiate(const ObjectTemplate& original) {
    auto built = original.Build(*this);
    return Adopt(std::move(built));
}

GameObject& World::Instantiate(const ObjectTemplate& original, Vec3 position, float rotation) {
    auto built = original.Build(*this);
    built.front()->transform.localPosition = position;
    built.front()->transform.localRotation = rotation;
    return Adopt(std::move(built));
}

void World::Destroy(GameObject& object, float seconds) {
    if (object.destroying) return;
    if (seconds > 0) {
        timedDestroys.push_back({Ref<GameObject>(&object), time.time + seconds});
        return;
    }
    MarkDestroying(object);
}

void World::MarkDestroying(GameObject& object) {
    if (object.destroying) return;
    object.destroying = true;
    pendingDestroy.push_back(&object);
    for (Transform* child : object.transform.children()) MarkDestroying(child->gameObject());
}

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.transform.root().gameObject();
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->sceneRef = &scenes.Persistent();
        for (Transform* child : o->transform.children()) stack.push_back(&child->gameObject());
    }
}

void World::TearDown(GameObject& object) {
    if (object.torn) return;
    object.torn = true;
    torn.push_back(&object);
    // Hooks run parent first, while the whole tree still exists.
    for (std::size_t i = 0; i < object.components.size(); ++i) {
        Component& c = *object.components[i];
        if (!c.created) continue;
        if (c.enabled && object.activeInTree) c.OnDisable();
        c.StopAllRoutines();
        c.OnDestroy();
    }
    for (std::size_t i = 0; i < object.transform.children().size(); ++i)
        TearDown(object.transform.children()[i]->gameObject());
}

void World::FlushDestroyed() {
    if (pendingDestroy.empty()) return;
    // OnDestroy may destroy further objects: repeat until every marked object has had its hooks.
    while (!pendingDestroy.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(pendingDestroy);
        for (GameObject* o : batch) TearDown(*o);
    }
    // Only the removed objects are visited: their components know their places in the lists, and the
    // objects are found by address; removing a few among many costs little more than the few.
    for (GameObject* o : torn) {
        Unlist(*o);
        if (Transform* parent = o->transform.parent(); parent && !parent->gameObject().torn)
            o->transform.SetParent(nullptr, false);
    }
    components.Compact();
    updaters.Compact();
    pendingStart.Compact();
    // Destroyed in the order they were listed, parents before their children.
    std::sort(torn.begin(), torn.end(), [](const GameObject* a, const GameObject* b) { return a->listPlace < b->listPlace; });
    for (GameObject* o : torn) objects.Remove(*o);
    objects.Compact();
    torn.clear();
}

void World::Unlist(GameObject& object) {
    for (auto& c : object.components) {
        components.Remove(*c);
        updaters.Remove(*c);
        pendingStart.Remove(*c);
    }
}

GameObject* World::Find(std::string_view name) const {
    auto slash = name.find('/');
    for (auto& o : objects) {
        if (!o->activeInTree || o->destroying) continue;
        if (slash == std::string_view::npos) {
            if (o->name == name) return o.get();
        } else if (!o->transform.parent() && o->name == name.substr(0, slash)) {
            if (Transform* t = o->transform.Find(name.substr(slash + 1)); t && t->gameObject().activeInTree)
                return &t->gameObject();
        }
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (auto& o : objects)
        if (o->activeInTree && !o->destroying && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (auto& o : objects)
        if (o->activeInTree && !o->destroying && o->tag == tag) found.push_back(o.get());
    return found;
}

std::vector<GameObject*> World::RootObjects(const Scene* scene) const {
    if (!scene) scene = scenes.GetActiveScene();
    std::vector<GameObject*> roots;
    if (!scene) return roots;
    for (auto& o : objects)
        if (!o->transform.parent() && o->sceneRef == scene) roots.push_back(o.get());
    return roots;
}

void World::AddHook(FrameHook& hook, FramePhase phase) {
    auto later = std::ranges::find_if(hooks, [phase](const PhasedHook& h) { return h.phase > phase; });
    hooks.insert(later, {&hook, phase});
}

bool World::StillHooked(const FrameHook* hook) const {
    return std::ranges::any_of(hooks, [hook](const PhasedHook& h) { return h.hook == hook; });
}

void World::RemoveHook(FrameHook& hook) {
    std::erase_if(hooks, [&hook](const PhasedHook& h) { return h.hook == &hook; });
}

void World::ScheduleCall(Component& target, std::string handler, float seconds) {
    delayedCalls.push_back({Ref<Component>(&target), std::move(handler), time.time + seconds, time.frameCount + 1});
}

void World::TrackRoutines(Component& owner) {
    if (owner.routines.listed) return;
    owner.routines.listed = true;
    routineOwners.emplace_back(&owner);
}

}  // namespace platform
