/*
 * Looks the service up without creating it, so callers must handle null.
 */
#include "gameplay/run_links.hpp"

#include "platform/core/world.hpp"

namespace game {

RunLinks* RunLinks::Of(platform::World& world) { return world.FindService<RunLinks>(); }

}  // namespace game
