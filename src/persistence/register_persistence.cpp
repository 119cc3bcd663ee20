/*
 * Binds two component classes to text names in the caller's registry.
 */
#include "persistence/register_persistence.hpp"

#include "persistence/play_games_script.hpp"
#include "persistence/save_manager.hpp"
#include "platform/data/registry.hpp"

namespace game {

void RegisterPersistence(platform::Registry& registry) {
    // Data files use this spelling, so it must outlive a class rename.
    registry.Add<SaveManager>("SaveManager");
    registry.Add<PlayGamesScript>("PlayGamesScript");
}

}  // namespace game
