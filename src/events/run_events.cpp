/*
 * Creates the world's RunEvents on first request and returns that same one afterwards.
 */
#include "events/run_events.hpp"

#include "platform/core/world.hpp"

namespace game {

RunEvents& RunEvents::Of(platform::World& world) { return world.GetOrAddService<RunEvents>(); }

}  // namespace game
