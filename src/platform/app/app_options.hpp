#pragma once

#include "platform/host/host_settings.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One picture to save: at a given frame, or (no frame) after the last frame of the run.
struct ScreenshotRequest {
    std::string file;
    std::optional<std::uint64_t> frame;
};

// Everything the command line can set. Empty optionals mean "the default of the platform".
struct AppOptions {
    std::string startedAs;  // the program's own name as started (argv[0]), to find where it is
    bool headless = false;
    bool offline = false;  // or "offline": true in config.json
    std::optional<RendererKind> renderer;  // unset: ChosenRenderer's default
    int windowWidth = 540;  // portrait 9:16
    int windowHeight = 960;
    std::string assetsDir;  // empty: the installed folder beside the binary, else the one it was built with
    std::string dataDir;    // empty: the user's data folder for the game
    std::uint64_t seed = 0;
    std::optional<float> dt;  // fixed frame time; headless runs default to 1/60 s
    std::optional<std::uint64_t> frames;
    std::optional<int> scene;
    std::string script;
    std::string lang;
    std::string log;
    bool verbose = false;  // the game's own log lines on the terminal too
    std::string trace;
    std::vector<std::string> traceOnly;     // object paths, each with what lies below it
    std::vector<std::string> traceObjects;  // object paths, each alone; both empty: every object
    std::vector<ScreenshotRequest> screenshots;
    bool autoplay = false;                // the game plays itself (GameSetup::autoplay)
    std::optional<std::uint64_t> runs;    // with autoplay: how many runs before it quits
    std::optional<std::uint64_t> monkey;  // the seed of random input (Monkey)
    std::optional<std::string> services;  // the online server; empty: the device's own platform
};

// What --autoplay asks of the game's own player.
struct AutoplayRequest {
    std::uint64_t seed = 0;              // the run's --seed, for the player's own choices
    std::optional<std::uint64_t> runs;   // quit, as a player would, after this many; unset: never
};

// The renderer a run uses. A window draws every frame, through the graphics card when there is one.
// A headless run draws only the frames it saves, so most of its frames cost no rasterising at all and
// the software renderer, which needs no OpenGL driver to start, is the cheaper one there.
inline RendererKind ChosenRenderer(const AppOptions& options) {
    return options.renderer.value_or(options.headless ? RendererKind::Software : RendererKind::Accelerated);
}

// The frame time of headless runs without --dt, and of a window's first frame.
inline constexpr float kNominalFrameTime = 1.0f / 60.0f;

}  // namespace platform
