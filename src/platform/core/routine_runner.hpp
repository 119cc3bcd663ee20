#pragma once

#include "platform/core/routine.hpp"

#include <cstdint>
#include <vector>

namespace platform {

struct Time;

// The timed sequences of one owner. A routine waits at least until the next frame, and for WaitSeconds
// until that much scaled time has passed; ResumeDue runs the next step of each routine whose wait is
// over. A step may start further routines (they wait for a later frame) or stop them all, its own
// included: that one ends once it has suspended.
class RoutineRunner {
public:
    // Takes over a routine whose first step has already run; rethrows what that step threw.
    void Add(Routine routine, const Time& time);
    // Ends a routine that is already done; rethrows what its last step threw.
    static void Finish(Routine routine);
    // Rethrows what a step threw, after dropping the routine that threw.
    void ResumeDue(const Time& time);
    void StopAll();
    int Running() const;
    bool Empty() const { return slots.empty(); }

    // Whether the world lists this runner among those to resume; kept by the world.
    bool listed = false;

private:
    struct Slot {
        Routine routine;
        double resumeAt = 0;
        std::uint64_t readyFrame = 0;
        bool cancelled = false;
    };
    static Slot Scheduled(Routine routine, const Time& time);
    void DropCancelled();

    std::vector<Slot> slots;
    bool resuming = false;
    bool stopRequested = false;
};

}  // namespace platform
