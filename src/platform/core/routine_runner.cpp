/*
 * Schedules suspended routines and resumes those that are due. Add files a routine in a slot;
 * ResumeDue takes it out, runs one step and files it again at the back if it is still waiting.
 * While that loop runs, slots are only marked cancelled, never erased, so its indices stay valid.
 */
#include "platform/core/routine_runner.hpp"

#include "platform/core/time.hpp"

#include <algorithm>
#include <limits>

namespace platform {

// A 0.5 second wait begun in frame 10 at time 2.0 gets readyFrame 11 and resumeAt 2.5; both must
// be reached. The routine must be suspended, not done.
RoutineRunner::Slot RoutineRunner::Scheduled(Routine routine, const Time& time) {
    Slot slot{std::move(routine)};
    const auto& promise = slot.routine.Promise();
    slot.readyFrame = time.frameCount + 1;
    slot.resumeAt = promise.waitKind == WaitKind::Seconds ? time.time + promise.waitSeconds
                                                          : -std::numeric_limits<double>::infinity();
    return slot;
}

void RoutineRunner::Add(Routine routine, const Time& time) {
    if (routine.Done()) return Finish(std::move(routine));
    slots.push_back(Scheduled(std::move(routine), time));
}

void RoutineRunner::Finish(Routine routine) {
    if (!routine.Promise().error) return;
    auto error = routine.Promise().error;
    // The coroutine frame is destroyed before the throw; the copied exception pointer keeps the
    // error alive.
    routine.Reset();
    std::rethrow_exception(error);
}

void RoutineRunner::ResumeDue(const Time& time) {
    resuming = true;
    // Index loop: a step may start new routines here; they wait for a later frame.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].cancelled || slots[i].readyFrame > time.frameCount || !time.IsDue(slots[i].resumeAt)) continue;
        // Moved to a local because the step may grow slots and relocate its elements while Resume
        // is still using the routine.
        Routine current = std::move(slots[i].routine);
        slots[i].cancelled = true;
        stopRequested = false;
        try {
            current.Resume();
        } catch (...) {
            // Without clearing this, a later StopAll would only mark slots. Due routines not yet
            // reached keep their slots for the next call.
            resuming = false;
            DropCancelled();
            throw;
        }
        if (!current.Done() && !stopRequested) slots.push_back(Scheduled(std::move(current), time));
    }
    resuming = false;
    DropCancelled();
}

void RoutineRunner::StopAll() {
    if (!resuming) {
        slots.clear();
        return;
    }
    // Inside a step: the slots stay until the loop over them is done.
    stopRequested = true;
    // The running routine is not in slots, so only stopRequested keeps it from being filed again;
    // routines added later in the same step do survive.
    for (auto& slot : slots) slot.cancelled = true;
}

int RoutineRunner::Running() const {
    return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](const Slot& s) { return !s.cancelled; }));
}

void RoutineRunner::DropCancelled() {
    std::erase_if(slots, [](const Slot& s) { return s.cancelled; });
}

}  // namespace platform
