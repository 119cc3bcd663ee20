// The stage scene, loaded from the game's assets, stepped at 60 frames a second of game time once its
// countdown is over, while N obstacles of the stage's own spike template are alive. The benchmark takes
// the spawner's place (the stage's own spawner is hidden). Two layouts:
//  - rows: the obstacles fly in rows clear of the character, one column every 3 units, so they never
//    touch one another; as the front reaches the score zone (which counts and removes them) new ones
//    are added at the back;
//  - random: each obstacle starts at a random place, x in [-9, 12) and y in [-6, 6], and flies at 8
//    units a second, so that at N = 10,000 they lie about 40 deep on top of one another; those the score
//    zone removes come back at random places, those that pass below it (y beyond its ends, or x < -8.5
//    at the start) come back in at x = 12. They hit the character now and then, whose health is
//    topped up so that the run never ends.
// Their Destroyer is switched off so that none is removed for age. Only the frame itself is timed.
//
//   stage/simulation/N         rows, every step of the frame but drawing (no renderer in the world)
//   stage/simulation_random/N  the random layout, likewise
//   stage/full_frame/N         rows, drawn by the accelerated renderer (a window's; OpenGL, here Mesa's
//                              llvmpipe) and presented, each frame handed to the driver as a window's
//                              swap would. The game's headless runs use the software renderer and draw
//                              only the frames they save; this one measures the frame a player sees.
//   process_cpu_ms_per_frame   every thread's CPU time per frame, the driver's rasterising threads too
//   fill_pixels_before/after   drawn: the mean on-screen area per frame of the rectangles the fill plan
//                              cut, before and after it left out what nobody sees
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
#include "platform/sdl/sdl_render_backend.hpp"
#include "support/temp_folder.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using namespace platform;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kRows[] = {-5, -2.5f, 2.5f, 5};
constexpr float kColumnSpacing = 3;
constexpr float kFirstColumn = 8;
constexpr float kRandomMinX = -9, kRandomMaxX = 12, kRandomMaxY = 6;
constexpr float kRandomSpeed = 8;

enum class Layout { Rows, Random };

class Stage {
public:
    explicit Stage(bool draw) {
        RegisterPlatformTypes(registry);
        game::RegisterGame(registry);
        if (draw) {
            DisplayOptions shown;
            shown.headless = true;
            shown.vsync = false;
            shown.renderer = "";  // the accelerated one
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

    // Brings the obstacles alive back to `count`: whole columns at the back, or random places.
    void TopUp(std::size_t count, Layout layout) {
        std::erase_if(obstacles, [](const Ref<GameObject>& o) { return !o || o->IsDestroyed(); });
        if (layout == Layout::Random) {
            Character()->health = 3;
            // Those that slip past the zone come back in at the other side, so the crowd stays in the field.
            for (const auto& o : obstacles)
                if (o->transform.position().x < kRandomMinX) o->transform.Translate({kRandomMaxX - kRandomMinX, 0, 0});
            std::uniform_real_distribution<float> x(kRandomMinX, kRandomMaxX), y(-kRandomMaxY, kRandomMaxY);
            while (obstacles.size() < count) Add({x(placement), y(placement), 0}).GetComponent<game::Obstacle>()->speed = kRandomSpeed;
            return;
        }
        backX = std::max(backX - 5 * kDt, kFirstColumn);
        while (obstacles.size() < count) {
            for (float y : kRows) {
                if (obstacles.size() >= count) break;
                Add({backX, y, 0});
            }
            backX += kColumnSpacing;
        }
    }

    void Step() {
        world->Frame(kDt);
        if (renderer) renderer->EndFrame();
    }

    std::size_t Alive() const { return obstacles.size(); }
    // How deep the crowd lies: the mean number of obstacles whose area covers an obstacle's centre.
    double Depth() const {
        std::vector<Vec3> at;
        for (const auto& o : obstacles)
            if (o && !o->IsDestroyed()) at.push_back(o->transform.position());
        // Sorted by x, each obstacle's neighbours within half a unit lie next to it in the list.
        std::sort(at.begin(), at.end(), [](const Vec3& a, const Vec3& b) { return a.x < b.x; });
        std::size_t overlaps = 0;
        std::size_t first = 0;
        for (std::size_t i = 0; i < at.size(); ++i) {
            while (at[i].x - at[first].x >= 0.5f) ++first;
            for (std::size_t j = first; j < at.size() && at[j].x - at[i].x < 0.5f; ++j)
                overlaps += std::abs(at[i].y - at[j].y) < 0.5f;
        }
        return static_cast<double>(overlaps) / static_cast<double>(std::max<std::size_t>(at.size(), 1));
    }
    game::Player* Character() const { return game::Player::Find(*world); }
    // The fill plan of the frame drawn last; null without a display.
    const FillPlan* LastFillPlan() const { return display ? &display->SdlBackend().LastFillPlan() : nullptr; }

private:
    GameObject& Add(Vec3 position) {
        GameObject& o = world->Instantiate(*spike, position, 0);
        o.GetComponent<game::Destroyer>()->enabled = false;  // before its start: no removal for age
        obstacles.emplace_back(&o);
        return o;
    }

    testsupport::TempFolder data{"swerve-bench"};  // the run's preferences
    Registry registry;
    std::unique_ptr<SdlDisplay> display;
    std::unique_ptr<World> world;
    Renderer* renderer = nullptr;
    std::shared_ptr<JsonTemplate> spike;
    std::vector<Ref<GameObject>> obstacles;
    float backX = kFirstColumn;
    std::mt19937 placement{7};
};

// CPU time of every thread of the process so far.
double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void BM_Stage(benchmark::State& state, bool draw, Layout layout) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Stage stage(draw);
    // A second of play settles the start steps, the caches and the first arrivals at the zone.
    for (int i = 0; i < 60; ++i) {
        stage.TopUp(count, layout);
        stage.Step();
    }
    double seconds = 0;
    double pixelsBefore = 0, pixelsAfter = 0;
    const double processBefore = ProcessSeconds();
    for (auto _ : state) {
        stage.TopUp(count, layout);
        const auto begin = std::chrono::steady_clock::now();
        stage.Step();
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(spent.count());
        seconds += spent.count();
        if (const FillPlan* plan = stage.LastFillPlan()) {
            pixelsBefore += static_cast<double>(plan->PixelsBefore());
            pixelsAfter += static_cast<double>(plan->PixelsAfter());
        }
    }
    if (layout == Layout::Rows && stage.Character()->health != 3)
        state.SkipWithError("the character was hit: obstacles are not where they should be");
    const double frames = static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = 1e3 * seconds / frames;
    // The whole process, the driver's threads included (and the untimed top-ups between frames).
    state.counters["process_cpu_ms_per_frame"] = 1e3 * (ProcessSeconds() - processBefore) / frames;
    state.counters["ns_per_obstacle"] = 1e9 * seconds / (frames * static_cast<double>(count));
    state.counters["alive"] = static_cast<double>(stage.Alive());
    if (layout == Layout::Random) state.counters["depth"] = stage.Depth();
    if (draw) {
        state.counters["fill_pixels_before"] = pixelsBefore / frames;
        state.counters["fill_pixels_after"] = pixelsAfter / frames;
    }
}

BENCHMARK_CAPTURE(BM_Stage, simulation, false, Layout::Rows)
    ->Arg(50)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_Stage, simulation_random, false, Layout::Random)
    ->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_Stage, full_frame, true, Layout::Rows)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
