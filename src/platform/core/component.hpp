#pragma once

#include "platform/core/component_list.hpp"
#include "platform/core/object.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/routine_runner.hpp"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace platform {

class Collider2D;
class ComponentType;
class GameObject;
class Transform;
class World;

// Behaviour attached to an object. Every hook is optional; see the frame order in World::Frame.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    // A disabled component gets no Start and no Update; what else it skips is the component's own rule.
    bool enabled = true;

    virtual void OnCreate() {}
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    virtual void OnTriggerEnter(Collider2D& /*other*/) {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The application went to the background (true) or came back (false). Called in the Input
    // phase of the frame that learnt it, also while the world is paused.
    virtual void OnApplicationPause(bool /*paused*/) {}

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    World& world() const;
    template <class T>
    T* GetComponent() const;

    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started; }

    // Takes over a routine whose first step has already run; rethrows what that step threw.
    void StartRoutine(Routine routine);
    void StopAllRoutines();
    int RunningRoutines() const;

    // Calls the handler registered under `handler` on this component after `seconds` of game time.
    void Invoke(std::string handler, float seconds);

    // The registered type, or null for an unregistered component.
    const ComponentType* Type() const;

    // A new component of type T. The frame calls Update only on components whose type has one of its
    // own; made otherwise (make_unique), a component is taken to have one.
    template <class T, class... Args>
    static std::unique_ptr<T> Make(Args&&... args) {
        auto made = std::make_unique<T>(std::forward<Args>(args)...);
        made->ownUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)(float)>;
        return made;
    }

private:
    friend class GameObject;
    friend class World;
    friend class ComponentList;
    GameObject* owner = nullptr;
    bool created = false;
    bool started = false;
    bool ownUpdate = true;
    ComponentList::Places listPlaces = ComponentList::Unlisted();
    RoutineRunner routines;
};

}  // namespace platform

#include "platform/core/game_object.hpp"

template <class T>
T* platform::Component::GetComponent() const {
    return owner->GetComponent<T>();
}
