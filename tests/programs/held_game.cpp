// The game, held where a test wants it, so that a race between two processes is forced rather than
// left to luck: just before its store sets up the schema of the file that HELD_GAME_AT names, it
// creates "reached" in the folder HELD_GAME_DIR and waits until the test creates "go" there. It gives
// up after a minute, so that a test that dies cannot leave a game hanging. Otherwise it is the game,
// started with the game's own command line.
#include "game/autoplay.hpp"
#include "game/register_game.hpp"
#include "platform/app/app.hpp"
#include "platform/store/sqlite_database.hpp"
#include "programs/held_game.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

namespace {

namespace fs = std::filesystem;

void WaitForGo(const fs::path& folder) {
    std::ofstream(folder / held_game::kReached).flush();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    std::error_code ec;
    while (!fs::exists(folder / held_game::kGo, ec) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace

int main(int argc, char** argv) {
    const char* heldAt = std::getenv(held_game::kHeldAtVariable);
    const char* folder = std::getenv(held_game::kFolderVariable);
    if (heldAt && folder) {
        platform::SqliteDatabase::SetSchemaHook([name = std::string(heldAt), at = fs::path(folder)](const fs::path& file) {
            if (file.filename() == name) WaitForGo(at);
        });
    }
    return platform::RunApp(argc, argv, {"swerve", "../share/swerve", SWERVE_ASSETS_DIR, game::RegisterGame,
                                         game::Autoplay::Join});
}
