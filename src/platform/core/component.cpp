#include "platform/core/component.hpp"

#include "platform/core/component_type.hpp"
#include "platform/core/world.hpp"

#include <algorithm>
#include <limits>
#include <typeinfo>

namespace platform {

namespace {
// Frame times summed in float drift by a few microseconds; a wait due within this is due now.
constexpr double kTimeTolerance = 1e-5;
}  // namespace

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

void Component::Schedule(RoutineSlot& slot) const {
    const Time& t = owner->world().time;
    const auto& promise = slot.routine.Promise();
    slot.readyFrame = t.frameCount + 1;
    slot.resumeAt = promise.waitKind == WaitKind::Seconds ? t.time + promise.waitSeconds
                                                          : -std::numeric_limits<double>::infinity();
}

void Component::StartRoutine(Routine routine) {
    if (routine.Done()) {
        auto error = routine.Promise().error;
        routine.Reset();
        if (error) std::rethrow_exception(error);
        return;
    }
    if (!owner || owner->IsDestroyed()) return;  // dies with its owner
    RoutineSlot slot{std::move(routine)};
    Schedule(slot);
    routines.push_back(std::move(slot));
    owner->world().TrackRoutines(*this);
}

void Component::ResumeDueRoutines(double now, std::uint64_t frame) {
    resumingRoutines = true;
    // Index loop: a step may start new routines on this component; they wait for a later frame.
    for (std::size_t i = 0; i < routines.size(); ++i) {
        if (routines[i].cancelled || routines[i].readyFrame > frame || routines[i].resumeAt > now + kTimeTolerance) continue;
        Routine current = std::move(routines[i].routine);
        routines[i].cancelled = true;
        stopRequested = false;
        try {
            current.Resume();
        } catch (...) {
            resumingRoutines = false;
            std::erase_if(routines, [](const RoutineSlot& s) { return s.cancelled; });
            throw;
        }
        // A routine that stopped its own component's routines ends once it has suspended.
        if (!current.Done() && !stopRequested) {
            RoutineSlot next{std::move(current)};
            Schedule(next);
            routines.push_back(std::move(next));
        }
    }
    resumingRoutines = false;
    std::erase_if(routines, [](const RoutineSlot& s) { return s.cancelled; });
}

void Component::StopAllRoutines() {
    if (resumingRoutines) {
        stopRequested = true;
        for (auto& slot : routines) slot.cancelled = true;
        return;
    }
    routines.clear();
}

int Component::RunningRoutines() const {
    return static_cast<int>(std::count_if(routines.begin(), routines.end(), [](const RoutineSlot& s) { return !s.cancelled; }));
}

void Component::Invoke(std::string handler, float seconds) {
    owner->world().ScheduleCall(*this, std::move(handler), seconds);
}

}  // namespace platform
