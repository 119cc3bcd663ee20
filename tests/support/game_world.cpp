/*
 * Builds a complete world for a test and drives it frame by frame. Each constructor settles the
 * data folder and then calls Build, which registers the types, opens a headless display if asked
 * and hands both to BuildWorld. Tests then load a scene or spawn objects, and move time on through
 * Step, which the waiting and pressing helpers also use. The renderer pointer is borrowed from the
 * world and may be null, so frames are ended only when there is one.
 */
#include "support/game_world.hpp"

#include "game/register_game.hpp"
#include "platform/app/build_world.hpp"
#include "platform/app/platform_types.hpp"
#include "platform/core/game_object.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/scene_loader.hpp"
#include "platform/input/input.hpp"
#include "platform/render/pixel_buffer.hpp"
#include "platform/render/renderer.hpp"
#include "platform/sdl/sdl_display.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/widget_locator.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

void RegisterEverything(platform::Registry& registry) {
    platform::RegisterPlatformTypes(registry);
    game::RegisterGame(registry);
}

GameWorld::GameWorld() : GameWorld(Options{}) {}

// The folder must exist before dataPath copies its path, which holds because ownFolder is declared
// before dataPath in the class; members are initialised in declaration order, not in the order
// written here.
GameWorld::GameWorld(Options options)
    : options(options), ownFolder(std::make_unique<TempFolder>("swerve-data")), dataPath(ownFolder->Path()) {
    Build();
}

// ownFolder stays null here, so nothing removes the folder when this world ends and another can
// start on the same data.
GameWorld::GameWorld(const std::filesystem::path& dataFolder, Options options)
    : options(options), dataPath(dataFolder) {
    Build();
}

// The world goes before the window that its renderer draws into.
GameWorld::~GameWorld() { worldPtr.reset(); }

void GameWorld::Build() {
    // An existing folder is no error here, which a second start on the same data depends on.
    std::filesystem::create_directories(dataPath);
    RegisterEverything(types);
    if (options.display) {
        platform::DisplayOptions shown;
        shown.headless = true;
        shown.renderer = "software";
        shown.vsync = false;
        display = std::make_unique<platform::SdlDisplay>(shown);
    }
    platform::WorldSettings settings;
    settings.types = &types;
    settings.assetsDir = SWERVE_ASSETS_DIR;
    settings.dataDir = dataPath;
    settings.seed = options.seed;
    settings.backend = display ? &display->Backend() : nullptr;
    settings.audio = platform::AudioOutput::Loopback;
    settings.language = options.language;
    worldPtr = platform::BuildWorld(settings);
    renderer = worldPtr->FindService<platform::Renderer>();
}

platform::Assets& GameWorld::assets() { return *worldPtr->FindService<platform::Assets>(); }
platform::Input& GameWorld::input() { return *worldPtr->FindService<platform::Input>(); }
platform::PreferenceStore& GameWorld::store() { return platform::PreferenceStore::Of(*worldPtr); }

void GameWorld::LoadScene(int buildIndex) { worldPtr->scenes.LoadSceneNow(buildIndex); }

void GameWorld::LoadEmptyScene() {
    // Registers the scene on the first call only, so a test may come back to the empty scene as
    // often as it likes.
    if (!worldPtr->scenes.Has(kEmptyScene))
        worldPtr->scenes.Register(kEmptyScene, "empty", [](platform::World&, platform::Scene&) {
            return std::vector<std::unique_ptr<platform::GameObject>>{};
        });
    worldPtr->scenes.LoadSceneNow(kEmptyScene);
}

platform::GameObject& GameWorld::Spawn(const nlohmann::json& object) {
    platform::SceneLoader loader(*worldPtr, assets(), types);
    return worldPtr->Adopt(loader.BuildTree(object, "test object"));
}

void GameWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        worldPtr->Frame(options.dt);
        if (renderer) renderer->EndFrame();
    }
}

platform::PixelBuffer GameWorld::Snapshot(bool worldOnly) {
    if (!renderer) throw std::logic_error("GameWorld::Snapshot needs Options::display");
    worldPtr->Frame(options.dt);
    // Draws the world pass again over a fresh frame, without a second call to Frame, so a snapshot
    // advances time by one frame either way.
    if (worldOnly) {
        renderer->BeginFrame();
        renderer->WorldPass();
    }
    platform::PixelBuffer pixels = renderer->ReadPixels();
    renderer->EndFrame();
    return pixels;
}

void GameWorld::StepSeconds(float seconds) {
    // Half a frame of slack keeps rounding in the summed time from adding a frame. One second at
    // 1/60 ends at 0.9917: 59 frames give 0.983 and go on, 60 give 1.0 and stop.
    const double end = worldPtr->time.runTime + seconds - options.dt / 2;
    do Step(); while (worldPtr->time.runTime < end);
}

bool GameWorld::StepUntilScene(int buildIndex, int maxFrames) {
    // The scene is checked before each step, so one that is already active costs no frame.
    for (int i = 0; i < maxFrames && worldPtr->scenes.ActiveBuildIndex() != buildIndex; ++i) Step();
    return worldPtr->scenes.ActiveBuildIndex() == buildIndex;
}

platform::GameObject& GameWorld::Get(std::string_view path) {
    platform::GameObject* object = worldPtr->Find(path);
    if (!object) {
        ADD_FAILURE() << "no shown object " << path;
        // The return type is a reference, so with no object there is nothing to return; the throw
        // ends the test body after the failure is recorded.
        throw std::runtime_error("no shown object " + std::string(path));
    }
    return *object;
}

void GameWorld::Press(std::string_view widgetPath) {
    std::optional<platform::Vec2> at = platform::WidgetScreenCenter(*worldPtr, Get(widgetPath));
    // A failed ASSERT returns from Press only; the calling test carries on, marked as failed.
    ASSERT_TRUE(at.has_value()) << widgetPath << " is not on screen";
    // Press and release fall in separate frames and share the point found beforehand, even if the
    // widget moves in between.
    input().PointerDown(1, *at);
    Step();
    input().PointerUp(1, *at);
    Step();
}

}  // namespace testsupport
