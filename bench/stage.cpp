// The stage scene, loaded from the game's assets, stepped at 60 frames a second of game time once its
// countdown is over, while N obstacles of the stage's own spike template are alive. The benchmark takes
// the spawner's place (the stage's own spawner is hidden, so no layout crosses the character). The
// obstacles fly
// in rows clear of the character, one column every 3 units, so they never touch one another; as the
// front reaches the score zone (which counts and removes them) new ones are added at the back, and
// their Destroyer is switched off so that none is removed for age. Only the frame itself is timed.
//
//   stage/simulation/N  every step of the frame but drawing (no renderer in the world)
//   stage/full_frame/N  the same with the renderer on the default headless renderer, presented
#include "game/register_game.hpp"
#include "gameplay/countdown.hpp"
#include "gameplay/destroyer.hpp"
#include "gameplay/obstacle.hpp"
#include "gameplay/player.hpp"
#include "platform/app/build_world.hpp"
#include "platform/app/platform_types.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/json_template.hpp"
#include "platform/data/registry.hpp"
#include "platform/render/renderer.hpp"
#include "platform/sdl/sdl_display.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using namespace platform;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kRows[] = {-5, -2.5f, 2.5f, 5};
constexpr float kColumnSpacing = 3;
constexpr float kFirstColumn = 8;

// A fresh data folder for the run's preferences, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "swerve-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        root = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    const std::filesystem::path& Path() const { return root; }

private:
    std::filesystem::path root;
};

class Stage {
public:
    explicit Stage(bool draw) {
        RegisterPlatformTypes(registry);
        game::RegisterGame(registry);
        if (draw) {
            DisplayOptions shown;
            shown.headless = true;
            shown.vsync = false;
            display = std::make_unique<SdlDisplay>(shown);
        }
        WorldSettings settings;
        settings.types = &registry;
        settings.assetsDir = SWERVE_ASSETS_DIR;
        settings.dataDir = data.Path();
        settings.seed = 1;
        settings.backend = display ? &display->Backend() : nullptr;
        // No sound device: a phone mixes on its own thread, and the stage alone plays nothing. (The
        // headless runner's loopback device mixes a frame's samples inside the frame instead.)
        world = BuildWorld(settings);
        renderer = world->FindService<Renderer>();
        Assets& assets = *world->FindService<Assets>();
        world->scenes.LoadSceneNow(1);
        spike = assets.Load<JsonTemplate>("templates/obstacle_spike.json");
        // The countdown and the fade-in are over.
        while (!game::Countdown::instance || !game::Countdown::instance->isDone) Step();
        world->Find("Spawner")->SetActive(false);
    }
    ~Stage() {
        obstacles.clear();
        world.reset();
        display.reset();
    }

    // Brings the obstacles alive back to `count`, adding whole columns at the back.
    void TopUp(std::size_t count) {
        std::erase_if(obstacles, [](const Ref<GameObject>& o) { return !o || o->IsDestroyed(); });
        backX = std::max(backX - 5 * kDt, kFirstColumn);
        while (obstacles.size() < count) {
            for (float y : kRows) {
                if (obstacles.size() >= count) break;
                GameObject& o = world->Instantiate(*spike, {backX, y, 0}, 0);
                o.GetComponent<game::Destroyer>()->enabled = false;  // before its start: no removal for age
                obstacles.emplace_back(&o);
            }
            backX += kColumnSpacing;
        }
    }

    void Step() {
        world->Frame(kDt);
        if (renderer) renderer->EndFrame();
    }

    std::size_t Alive() const { return obstacles.size(); }
    game::Player* Character() const { return game::Player::Find(*world); }

private:
    TempFolder data;
    Registry registry;
    std::unique_ptr<SdlDisplay> display;
    std::unique_ptr<World> world;
    Renderer* renderer = nullptr;
    std::shared_ptr<JsonTemplate> spike;
    std::vector<Ref<GameObject>> obstacles;
    float backX = kFirstColumn;
};

void BM_Stage(benchmark::State& state, bool draw) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Stage stage(draw);
    // A second of play settles the start steps, the caches and the first arrivals at the zone.
    for (int i = 0; i < 60; ++i) {
        stage.TopUp(count);
        stage.Step();
    }
    double seconds = 0;
    for (auto _ : state) {
        stage.TopUp(count);
        const auto begin = std::chrono::steady_clock::now();
        stage.Step();
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(spent.count());
        seconds += spent.count();
    }
    if (stage.Character()->health != 3) state.SkipWithError("the character was hit: obstacles are not where they should be");
    const double frames = static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = 1e3 * seconds / frames;
    state.counters["ns_per_obstacle"] = 1e9 * seconds / (frames * static_cast<double>(count));
    state.counters["alive"] = static_cast<double>(stage.Alive());
}

BENCHMARK_CAPTURE(BM_Stage, simulation, false)
    ->Arg(50)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_Stage, full_frame, true)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
