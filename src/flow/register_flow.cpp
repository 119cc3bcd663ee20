/*
 * Ties the flow's component types to the names under which the registry knows them. Data refers to
 * the string, so renaming a C++ class leaves data valid, while changing a string does not.
 */
#include "flow/register_flow.hpp"

#include "flow/essentials_spawner.hpp"
#include "flow/fader.hpp"
#include "flow/flip_camera.hpp"
#include "flow/game_manager.hpp"
#include "flow/level_changer.hpp"
#include "flow/pause_menu.hpp"
#include "flow/restart.hpp"
#include "platform/data/registry.hpp"

namespace game {

void RegisterFlow(platform::Registry& registry) {
    registry.Add<GameManager>("GameManager");
    registry.Add<Fader>("Fader");
    registry.Add<LevelChanger>("LevelChanger");
    registry.Add<Restart>("Restart");
    registry.Add<EssentialsSpawner>("EssentialsSpawner");
    registry.Add<FlipCamera>("FlipCamera");
    registry.Add<PauseMenu>("PauseMenu");
}

}  // namespace game
