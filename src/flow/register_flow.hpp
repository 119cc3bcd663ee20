#pragma once

namespace platform {
class Registry;
}

namespace game {

// The component types of the game's flow that data files may name: "GameManager", "Fader",
// "LevelChanger", "Restart", "EssentialsSpawner", "FlipCamera".
void RegisterFlow(platform::Registry& registry);

}  // namespace game
