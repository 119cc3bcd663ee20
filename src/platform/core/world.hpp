#pragma once

#include "platform/core/component_list.hpp"
#include "platform/core/frame_hook.hpp"
#include "platform/core/log_once.hpp"
#include "platform/core/object_list.hpp"
#include "platform/core/pause_state.hpp"
#include "platform/core/random.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/service.hpp"
#include "platform/core/time.hpp"
#include "platform/core/vec3.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace platform {

class Component;
class GameObject;
class ObjectTemplate;
class TypeDirectory;

// One running game: its objects, scenes, clock, random source, services and the frame.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time time;
    Random random;
    SceneManager scenes{*this};
    const TypeDirectory* types = nullptr;

    // One frame of `dt` unscaled seconds, in the fixed order of the engine (see world.cpp).
    void Frame(float dt);

    // Pausing (see Frame). The host, or an input script, reports the background; every usable
    // component hears of a change through OnApplicationPause. Holds keep the world paused in the
    // foreground until each is released.
    const PauseState& Pause() const { return pause; }
    void SetInBackground(bool inBackground);
    void HoldPause() { pause.Hold(); }
    void ReleasePause() { pause.Release(); }

    // A new, live, empty root object in the active scene.
    GameObject& CreateObject(std::string name);
    // Makes built objects live in `scene` (null: the active one) and runs their creation steps.
    // Returns the first object, the root of the tree.
    GameObject& Adopt(std::vector<std::unique_ptr<GameObject>> objects, Scene* scene = nullptr);

    // A copy of the template at its own position, or at the given one; creation steps run first.
    GameObject& Instantiate(const ObjectTemplate& original);
    GameObject& Instantiate(const ObjectTemplate& original, Vec3 position, float rotation = 0);

    // Removes the object and its descendants at the end of this frame, or once `seconds` have passed.
    // From the call on, they get no more hooks.
    void Destroy(GameObject& object, float seconds = 0);
    // Keeps the object's root alive across scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // Shown objects only, like a player would see them. `name` may be a path "Root/Child".
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : components.Items())
            if (c && Usable(*c))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    std::vector<GameObject*> RootObjects(const Scene* scene = nullptr) const;
    const ObjectList& Objects() const { return objects; }
    std::size_t ObjectCount() const { return objects.size(); }

    template <class S, class... Args>
    S& AddService(Args&&... args) {
        auto service = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *service;
        services.emplace_back(std::type_index(typeid(S)), std::move(service));
        return ref;
    }
    template <class S>
    S* FindService() const {
        for (auto& [type, service] : services)
            if (type == std::type_index(typeid(S))) return static_cast<S*>(service.get());
        return nullptr;
    }
    template <class S>
    S& GetOrAddService() {
        if (S* s = FindService<S>()) return *s;
        return AddService<S>(*this);
    }
    // Joins the frame at `phase`: after every hook of that phase and of the phases before it.
    void AddHook(FrameHook& hook, FramePhase phase);
    void RemoveHook(FrameHook& hook);

    // Called by Component::Invoke and StartRoutine.
    void ScheduleCall(Component& target, std::string handler, float seconds);
    void TrackRoutines(Component& owner);
    // Called by GameObject when a component is added to a live object.
    void RegisterComponent(Component& component);
    // The creation step (once) and OnEnable of a component whose object has just become shown.
    void ActivateComponent(Component& component);

private:
    friend class SceneManager;
    struct DelayedCall {
        Ref<Component> target;
        std::string handler;
        double due;
        std::uint64_t readyFrame;
    };
    struct TimedDestroy {
        Ref<GameObject> object;
        double due;
    };

    static bool Usable(const Component& c);
    void RunStartSteps();
    void RunFixedSteps();
    void RunUpdates(float dt);
    void RunTimers();
    void ResumeRoutines();
    void RunDelayedCalls();
    void RunTimedDestroys();
    void FlushDestroyed();
    void TearDown(GameObject& object);
    void Unlist(GameObject& object);
    void MarkDestroying(GameObject& object);
    void DestroyAllObjects();

    ObjectList objects;
    ComponentList components{ComponentListKind::All};  // creation order
    ComponentList updaters{ComponentListKind::Updates};  // creation order
    ComponentList pendingStart{ComponentListKind::Starts};
    std::vector<Ref<Component>> routineOwners;
    std::vector<DelayedCall> delayedCalls;
    LogOnce notices;  // a delayed call of a missing handler, reported once per handler and object
    std::vector<TimedDestroy> timedDestroys;
    std::vector<GameObject*> pendingDestroy;
    std::vector<GameObject*> torn;  // during FlushDestroyed: every object whose hooks have run
    std::vector<std::pair<std::type_index, std::unique_ptr<Service>>> services;
    struct PhasedHook {
        FrameHook* hook;
        FramePhase phase;
    };
    // Calls `step` on every hook in the order of the frame. A hook added by another one during the walk
    // (a service made by a handler) joins at the next step; one removed meanwhile is not called.
    template <class Step>
    void EachHook(Step step) {
        walking.clear();
        for (const PhasedHook& h : hooks) walking.push_back(h.hook);
        for (std::size_t i = 0; i < walking.size(); ++i)
            if (StillHooked(walking[i])) step(*walking[i]);
    }
    bool StillHooked(const FrameHook* hook) const;
    std::vector<PhasedHook> hooks;  // in the order of their phases, then of their adding
    std::vector<FrameHook*> walking;
    PauseState pause;
    double fixedAccumulator = 0;
};

}  // namespace platform
