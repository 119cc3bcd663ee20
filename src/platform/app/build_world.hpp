#pragma once

#include "platform/sound/audio_device.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class AppHost;
class Registry;
class RenderBackend;
class World;

// What a world of the game is made of. The runner fills it from the command line; tests and benchmarks
// fill in only what they need and get the same services, in the same order of the frame.
struct WorldSettings {
    // Every component type the scenes use and every section of config.json (RegisterPlatformTypes, then
    // the game's); it must outlive the world.
    Registry* types = nullptr;
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;  // an existing folder
    std::uint64_t seed = 0;
    // Opens the window once the assets' build list has been read and checked, so that a bad one fails
    // before any window opens; the world it gets already knows its scenes. The host joins the world
    // first, so that its events lead the frame, and the renderer draws through it.
    std::function<AppHost&(World&)> openHost;
    // Without a host: the renderer draws through this one; with neither, the world draws nothing.
    RenderBackend* backend = nullptr;
    std::optional<AudioOutput> audio;  // no sound device when unset
    std::string language;              // the device's language, instead of the system's, when set
    std::string script;                // a script file of timed input to play; its key names are checked
                                       // against the host's keys when there is a host
    bool offline = false;              // cut off from every network, whatever config.json says
    std::optional<std::string> services;  // the online server instead of config.json's; empty: local
};

// The world, made in this order:
//   1. assets and data folder;
//   2. the configuration: the assets' config.json, read once against the sections `types` knows (the
//      platform's and the game's), any other top-level key refused;
//   3. from it, the scene build list and the network setting, then the services: collision layers, the
//      game-services platform, the ad network (made now, so that one that cannot start stops the game
//      before a window opens);
//   4. the host (window) when there is one, input, device, script, renderer, interface, physics,
//      animation and sound.
// Every frame hook joins at its own phase (FramePhase), whatever the order above. Nothing is loaded
// yet. Throws LoadError for a config.json or script that cannot be used.
std::unique_ptr<World> BuildWorld(const WorldSettings& settings);

}  // namespace platform
