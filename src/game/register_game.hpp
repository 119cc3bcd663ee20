#pragma once

namespace platform {
class Registry;
}

namespace game {

// Every component type of the game, one Register call per subsystem, after the platform's own types.
// The runner and the test fixture both use this list.
void RegisterGame(platform::Registry& registry);

}  // namespace game
