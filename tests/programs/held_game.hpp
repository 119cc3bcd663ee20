#pragma once

// What the held game (held_game.cpp) reads from its environment, and the files it talks through.
namespace held_game {

// The name of one of the data folder's files ("preferences.db"): the game is held when its store
// reaches that file's schema.
inline constexpr const char* kHeldAtVariable = "HELD_GAME_AT";
// A folder where the game, once held, creates kReached and waits for the test to create kGo.
inline constexpr const char* kFolderVariable = "HELD_GAME_DIR";
inline constexpr const char* kReached = "reached";
inline constexpr const char* kGo = "go";

}  // namespace held_game
