/*
 * Creates one instance of its template at its own position on start; an unset template creates
 * nothing.
 */
#include "gameplay/obstacle_spawn.hpp"

#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"

namespace game {

void ObstacleSpawn::Describe(platform::TypeBuilder<ObstacleSpawn>& t) { t.Field("obstacle", &ObstacleSpawn::obstacle); }

void ObstacleSpawn::Start() {
    if (obstacle) world().Instantiate(*obstacle, transform().position(), 0);
}

}  // namespace game
