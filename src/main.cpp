// Swerve: hands the command line and the game's component types over to the platform's runner.
#include "audio/register_audio.hpp"
#include "flow/register_flow.hpp"
#include "gameplay/register_gameplay.hpp"
#include "platform/app/app.hpp"
#include "platform/data/registry.hpp"
#include "persistence/register_persistence.hpp"
#include "scenery/register_scenery.hpp"

namespace {

// The game's component types, one Register call per subsystem of the game (flow, gameplay, scenery,
// menus, persistence, audio, ads, net), added here as each one lands.
void RegisterGame(platform::Registry& registry) {
    game::RegisterFlow(registry);
    game::RegisterAudio(registry);
    game::RegisterGameplay(registry);
    game::RegisterScenery(registry);
    game::RegisterPersistence(registry);
}

}  // namespace

int main(int argc, char** argv) {
    return platform::RunApp(argc, argv, {"swerve", SWERVE_ASSETS_DIR, RegisterGame});
}
