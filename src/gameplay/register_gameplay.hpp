#pragma once

namespace platform {
class Registry;
}

namespace game {

// The run's component types: "Player", "MovePlayer", "DragFingerMove", "StayInside", "LaneMover",
// "Countdown", "Spawner", "ObstacleSpawn", "Obstacle", "Destroyer", "Score", "DestroySpree".
void RegisterGameplay(platform::Registry& registry);

}  // namespace game
