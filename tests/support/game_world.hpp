#pragma once

#include "platform/core/world.hpp"
#include "platform/data/registry.hpp"
#include "support/temp_folder.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace platform {
class Assets;
class Renderer;
class SdlDisplay;
struct PixelBuffer;
class GameObject;
class Input;
class PreferenceStore;
}  // namespace platform

namespace testsupport {

// A world built by the runner's own BuildWorld, without a window: every platform and game component
// type, the real assets folder, a data folder, a fixed seed and frame time, the loopback sound device,
// input, interface, physics and the device service. The scene build list comes from the assets'
// config.json; nothing is loaded until the test asks.
//
//   GameWorld game;                 // a fresh, empty data folder of its own
//   game.LoadScene(0);              // the menu, as at start-up
//   game.Step(3);
//   game.Press("Canvas/Game/Play"); // a click in the middle of a shown widget
//
// A second start of the application on the same data: GameWorld again with the first one's DataPath().
struct GameWorldOptions {
    std::uint64_t seed = 1;
    float dt = 1.0f / 60.0f;
    const char* language = "en";  // the device's language override
    // A headless window drawn by SDL's software renderer and the Renderer service, for pictures.
    bool display = false;
};

class GameWorld {
public:
    using Options = GameWorldOptions;

    GameWorld();
    explicit GameWorld(Options options);
    // Uses (and keeps) an existing data folder.
    explicit GameWorld(const std::filesystem::path& dataFolder, Options options = {});
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    platform::World& world() { return *worldPtr; }
    platform::Registry& registry() { return types; }
    platform::Assets& assets();
    platform::Input& input();
    platform::PreferenceStore& store();
    const std::filesystem::path& DataPath() const { return dataPath; }
    float dt() const { return options.dt; }

    // A replacing load at once, as the runner does at start-up.
    void LoadScene(int buildIndex);
    // A replacing load of an empty scene (build index kEmptyScene), for tests that make their own objects.
    static constexpr int kEmptyScene = 99;
    void LoadEmptyScene();
    // Builds an object tree described as in a scene file and makes it live in the active scene;
    // references "#Root/Child" resolve inside the tree. Returns the root.
    platform::GameObject& Spawn(const nlohmann::json& object);
    void Step(int frames = 1);
    // Steps until `seconds` of frames have passed, paused ones included (at least one frame).
    void StepSeconds(float seconds);
    // Steps until the active scene is `buildIndex` or `maxFrames` have passed; true when it is.
    bool StepUntilScene(int buildIndex, int maxFrames = 600);

    // One more frame, its picture read back before it is shown (needs Options::display). With
    // worldOnly, what the main camera sees without the interface and overlays drawn over it.
    platform::PixelBuffer Snapshot(bool worldOnly = false);

    // The shown object at that path ("Canvas/Game/Play"); fails the test when there is none.
    platform::GameObject& Get(std::string_view path);
    // Presses and releases the primary pointer over the widget (two frames).
    void Press(std::string_view widgetPath);

private:
    void Build();

    Options options;
    std::unique_ptr<TempFolder> ownFolder;
    std::filesystem::path dataPath;
    std::unique_ptr<platform::SdlDisplay> display;
    platform::Renderer* renderer = nullptr;
    platform::Registry types;
    std::unique_ptr<platform::World> worldPtr;
};

// Every component type the runner registers: the platform's, then the game's.
void RegisterEverything(platform::Registry& registry);

}  // namespace testsupport
