/*
 * Links a component to the object that owns it and, through that object, to the world, which keeps
 * the delayed calls and the type directory. The owner is null until GameObject::AddComponent sets
 * it: IsActiveAndEnabled, Type and StartRoutine allow for that, while transform, world and Invoke
 * need a component that has been added.
 */
#include "platform/core/component.hpp"

#include "platform/core/component_type.hpp"
#include "platform/core/world.hpp"

#include <typeinfo>

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const { return owner->transform; }

World& Component::world() const { return owner->world(); }

bool Component::IsActiveAndEnabled() const {
    return enabled && owner && owner->activeInHierarchy() && !owner->IsDestroyed();
}

const ComponentType* Component::Type() const {
    const TypeDirectory* types = owner ? owner->world().types : nullptr;
    return types ? types->Find(std::type_index(typeid(*this))) : nullptr;
}

void Component::StartRoutine(Routine routine) {
    // A routine that ended within its first step is finished here, owner or not, and never joins
    // the runner.
    if (routine.Done()) return RoutineRunner::Finish(std::move(routine));
    if (!owner || owner->IsDestroyed()) return;  // dies with its owner
    routines.Add(std::move(routine), owner->world().time);
    owner->world().TrackRoutines(*this);
}

void Component::StopAllRoutines() { routines.StopAll(); }

int Component::RunningRoutines() const { return routines.Running(); }

void Component::Invoke(std::string handler, float seconds) {
    owner->world().ScheduleCall(*this, std::move(handler), seconds);
}

}  // namespace platform
