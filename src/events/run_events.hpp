#pragma once

#include "platform/core/notification.hpp"
#include "platform/core/service.hpp"

#include <cstdint>

namespace platform {
class World;
}

namespace game {

// The moments of a run, raised by the component that knows each one and heard by whoever cares: the
// score, the record, the game services, the ads, the sounds, and any component added later. It is one
// service of the world, so it outlives the stage: the managers that serve the whole application
// subscribe once, the stage's components with each run, and none of them needs to reach another.
//
// Handlers run in the order they subscribed, and that order is what keeps the reactions to one moment
// in their order. The application's managers subscribe in their creation step (each only as the
// instance in use; the gateway answers only while it is the Instance), so they are heard in the order
// the essentials create them: sound, record, game services, then the menu's ad manager. The stage's
// components subscribe in their start step and come after them, and a component that subscribes later
// after those. The order that matters is the record's before the gateway's: the best score or the
// extra life is in the record when the gateway saves it, and the save comes before the report.
//
//   RunEvents::Of(world()).runLost.Subscribe(*this, [this] { ... });
class RunEvents : public platform::Service {
public:
    explicit RunEvents(platform::World&) {}
    static RunEvents& Of(platform::World& world);

    // The character is about to read the record for its health: a cloud load is asked for first.
    platform::Notification<> runStarting;
    // An obstacle took a point of health; the character's hit reaction starts right after.
    platform::Notification<> hit;
    // The streak landed in a tier's window and showed its text: the multiplier that tier gives. A streak
    // that lands in the same window again raises it again.
    platform::Notification<int> tierReached;
    // The last point is gone: the character is dead.
    platform::Notification<> runLost;
    // The run's score beat the record's best score: the new best.
    platform::Notification<std::int32_t> newBest;
    // The time after the loss has passed; the restart display is about to come.
    platform::Notification<> runEnding;
    // The run is over: the restart display comes and the run's extra life is spent.
    platform::Notification<> runOver;
    // A rewarded video was watched to its reward: an extra life for the next run.
    platform::Notification<> rewardEarned;
};

}  // namespace game
