#pragma once

#include "platform/app/app_options.hpp"

#include <functional>
#include <string>

namespace platform {

class Registry;
class World;

// What the game hands to the runner.
struct GameSetup {
    std::string name;              // window title and the name of the user's data folder
    // Where an installed game keeps its assets, relative to the folder of the executable
    // ("../share/NAME"); used when that folder exists, unless --assets says otherwise.
    std::string installedAssetsDir;
    std::string defaultAssetsDir;  // the source tree's, for a game run from its build folder
    // Adds the game's component types, after every platform type.
    std::function<void(Registry&)> registerTypes;
    // Joins the game's own player to a built world before its first scene loads, when --autoplay asks
    // for one; without it the flag is refused.
    std::function<void(World&, const AutoplayRequest&)> autoplay;
};

// Exit statuses of a run.
inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 1;      // a data file could not be used, or the window could not open
inline constexpr int kExitBadUsage = 2;   // a bad option or value: one line on stderr

// The runner: reads the command line, builds the world with every platform service and frame hook in
// the order of the frame, registers the scene build list of the assets' config.json, loads the first
// scene and runs the main loop until --frames are done, the window closes or the game quits.
int RunApp(int argc, char** argv, const GameSetup& game);
int RunApp(const AppOptions& options, const GameSetup& game);

}  // namespace platform
