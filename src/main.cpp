// Swerve: hands the command line and the game's component types over to the platform's runner.
#include "game/autoplay.hpp"
#include "game/register_game.hpp"
#include "platform/app/app.hpp"

int main(int argc, char** argv) {
    return platform::RunApp(argc, argv, {"swerve", SWERVE_INSTALLED_ASSETS_DIR, SWERVE_ASSETS_DIR, game::RegisterGame,
                                         game::Autoplay::Join});
}
