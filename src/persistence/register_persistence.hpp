#pragma once

namespace platform {
class Registry;
}

namespace game {

// The persistence component types that data files may name: "SaveManager", "PlayGamesScript".
void RegisterPersistence(platform::Registry& registry);

}  // namespace game
