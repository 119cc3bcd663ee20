// Cost of one drawn frame at 540x960, headless: a full-screen background, 200 sprites and 10 HUD text
// runs. Run a Release build: `render --benchmark_repetitions=5`. Each renderer is measured twice: the
// frame as the game draws it (passes + present), and the frame read back, which waits for the GPU
// pipeline (llvmpipe here) to finish and so bounds the real cost from above.
//
//   new_text/plain     a label whose text changed, as the score's does on every dodge: one new run
//   new_text/outlined  the same with its outline (1.5 pixels wide) made too
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_rasterizer.hpp"
#include "platform/sdl/sdl_display.hpp"
#include "platform/sdl/sdl_render_backend.hpp"
#include "platform/sdl/sdl_text_rasterizer.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int kSprites = 200;
constexpr float kDt = 1.0f / 60;

const std::array<const char*, 6> kSpriteFiles = {"sprites/diz_0.svg",          "sprites/obstacle_spike.svg",
                                                 "sprites/obstacle_storm.svg", "sprites/trail_star.svg",
                                                 "sprites/health.svg",         "sprites/fx_move_puff.svg"};

std::shared_ptr<Sprite> LoadOrMake(Assets& assets, const std::string& path, const char* colour) {
    if (std::filesystem::exists(assets.Resolve(path))) return assets.Load<Sprite>(path);
    std::string svg = std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128">)") +
                      "<circle cx=\"64\" cy=\"64\" r=\"60\" fill=\"" + colour + "\"/></svg>";
    return Sprite::FromBytes(svg, path);
}

// The HUD: ten labels, asked for every frame as an interface would.
class Hud : public DrawSource {
public:
    explicit Hud(TextRasterizer& text) : text(text) {}
    void CollectDraws(DrawList& list) override {
        for (int i = 0; i < 10; ++i) {
            auto run = text.Rasterize("", 28 + 2 * i, labels[i]);
            DrawQuad q;
            q.position = {20, 20.0f + 60 * i};
            q.size = {static_cast<float>(run->width), static_cast<float>(run->height)};
            q.texture = run;
            q.SetVerticalGradient({1, 1, 0.4f, 1}, {1, 0.4f, 0, 1});
            list.Add(q);
        }
    }
    std::array<std::string, 10> labels = {"Score: 120", "x3",      "Opções",   "Músicas", "Recorde: 999",
                                          "GO!",        "Perfect", "Vidas: 3", "Pausa",   "Combo 12"};

private:
    TextRasterizer& text;
};

struct Scene {
    explicit Scene(const std::string& rendererName) : display(Options(rendererName)) {
        world.random.Seed(42);
        Assets& assets = world.AddService<Assets>(world, SWERVE_ASSETS_DIR);
        renderer = &world.AddService<Renderer>(world, display.Backend());
        GameObject& cam = world.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform.localPosition = {0, 0, -10};
        cam.AddComponent<Camera>().orthographicSize = 4.8f;

        // 5.4 x 9.6 world units fill the screen.
        auto sky = LoadOrMake(assets, "sprites/bg_sky.svg", "#4fa3e0");
        GameObject& background = world.CreateObject("Background");
        background.transform.localScale = {5.4f / sky->worldSize().x, 9.6f / sky->worldSize().y, 1};
        auto& bg = background.AddComponent<SpriteRenderer>();
        bg.sprite = sky;
        bg.sortingOrder = -100;

        for (int i = 0; i < kSprites; ++i) {
            GameObject& object = world.CreateObject("Sprite");
            object.transform.localPosition = {world.random.Range(-2.7f, 2.7f), world.random.Range(-4.8f, 4.8f), 0};
            auto& r = object.AddComponent<SpriteRenderer>();
            r.sprite = LoadOrMake(assets, kSpriteFiles[i % kSpriteFiles.size()], "#ff8a3d");
            // Character-sized: the longer side 0.4 to 0.9 world units (40 to 90 pixels).
            Vec2 size = r.sprite->worldSize();
            float scale = world.random.Range(0.4f, 0.9f) / std::max(size.x, size.y);
            object.transform.localScale = {scale, scale, 1};
            r.sortingOrder = i % 3;
            objects.push_back(&object);
        }
        hud = std::make_unique<Hud>(renderer->Text());
        renderer->AddScreenSource(*hud);
        // Warm the caches: rasters and glyph runs are made once, not per frame.
        for (int i = 0; i < 3; ++i) Step();
    }
    ~Scene() { renderer->RemoveScreenSource(*hud); }

    static DisplayOptions Options(const std::string& rendererName) {
        DisplayOptions options;
        options.headless = true;
        options.renderer = rendererName;
        return options;
    }

    // Sprites drift left as obstacles do, so every frame has new vertex positions.
    void Step() {
        for (GameObject* o : objects) {
            Vec3& p = o->transform.localPosition;
            p.x -= 0.05f;
            if (p.x < -3) p.x += 6;
        }
        world.Frame(kDt);
    }

    SdlDisplay display;
    World world;
    Renderer* renderer = nullptr;
    std::vector<GameObject*> objects;
    std::unique_ptr<Hud> hud;
};

void BM_Frame(benchmark::State& state, std::string rendererName, bool readBack) {
    Scene scene(rendererName);
    for (auto _ : state) {
        scene.Step();
        if (readBack) benchmark::DoNotOptimize(scene.renderer->ReadPixels());
        scene.renderer->EndFrame();
    }
    state.SetLabel(scene.display.Backend().Name());
    state.counters["quads"] = scene.renderer->LastFrameStats().quads;
    state.counters["drawCalls"] = scene.renderer->LastFrameStats().drawCalls;
}

BENCHMARK_CAPTURE(BM_Frame, default_renderer, std::string(), false)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_Frame, default_renderer_read_back, std::string(), true)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_Frame, software_renderer, std::string("software"), false)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_Frame, software_renderer_read_back, std::string("software"), true)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// A new 76-pixel run every iteration, and with `outlined` its outline; old ones are swept as a frame
// would sweep them.
void BM_NewText(benchmark::State& state, bool outlined) {
    SdlDisplay display(Scene::Options(""));
    SdlTextRasterizer& text = display.SdlBackend().SdlText();
    int score = 0;
    for (auto _ : state) {
        const std::string label = "Score " + std::to_string(++score);
        benchmark::DoNotOptimize(outlined ? text.RasterizeOutline("", 76, label, 1.5f) : text.Rasterize("", 76, label));
        text.NextFrame();
    }
}

BENCHMARK_CAPTURE(BM_NewText, plain, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NewText, outlined, true)->Unit(benchmark::kMicrosecond);

}  // namespace
