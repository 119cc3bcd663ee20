/*
 * Enters the run's component types in the registry, each under a text name. The names are
 * literals, not derived from the types, so renaming a class leaves its registered name unchanged
 * until the literal is edited too. A further component type for the run needs its header included
 * above and its own Add call here.
 */
#include "gameplay/register_gameplay.hpp"

#include "gameplay/countdown.hpp"
#include "gameplay/destroy_spree.hpp"
#include "gameplay/destroyer.hpp"
#include "gameplay/dodge_hint.hpp"
#include "gameplay/drag_finger_move.hpp"
#include "gameplay/lane_mover.hpp"
#include "gameplay/move_player.hpp"
#include "gameplay/obstacle.hpp"
#include "gameplay/obstacle_spawn.hpp"
#include "gameplay/player.hpp"
#include "gameplay/score.hpp"
#include "gameplay/spawner.hpp"
#include "gameplay/stay_inside.hpp"
#include "platform/data/registry.hpp"

namespace game {

void RegisterGameplay(platform::Registry& registry) {
    registry.Add<Player>("Player");
    registry.Add<MovePlayer>("MovePlayer");
    registry.Add<DragFingerMove>("DragFingerMove");
    registry.Add<StayInside>("StayInside");
    registry.Add<LaneMover>("LaneMover");
    registry.Add<Countdown>("Countdown");
    registry.Add<Spawner>("Spawner");
    registry.Add<ObstacleSpawn>("ObstacleSpawn");
    registry.Add<Obstacle>("Obstacle");
    registry.Add<Destroyer>("Destroyer");
    registry.Add<Score>("Score");
    registry.Add<DodgeHint>("DodgeHint");
    registry.Add<DestroySpree>("DestroySpree");
}

}  // namespace game
