// Whole frames of a scene of N objects, each moved by transform in its frame step and carrying a moving
// trigger area; neighbours sway into each other, so contacts keep starting and ending.
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/box_collider2d.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

using namespace platform;

class Sway : public Component {
public:
    Sway(float baseX, float phase, std::int64_t& entries) : baseX(baseX), phase(phase), entries(entries) {}
    void Update(float) override {
        transform().localPosition.x = baseX + 0.6f * std::sin(2.0f * static_cast<float>(world().time.time) + phase);
    }
    void OnTriggerEnter(Collider2D&) override { ++entries; }

private:
    float baseX;
    float phase;
    std::int64_t& entries;
};

void BuildScene(World& world, int count, std::int64_t& entries) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        const int column = i % side;
        GameObject& object = world.CreateObject("Swayer");
        const float x = 2.0f * static_cast<float>(column);
        object.transform.localPosition = {x, 2.0f * static_cast<float>(i / side), 0};
        object.AddComponent<Sway>(x, column % 2 ? std::numbers::pi_v<float> : 0.0f, entries);
        object.AddComponent<BoxCollider2D>().isTrigger = true;
    }
}

void BM_Frame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    world.random.Seed(1);
    std::int64_t entries = 0;
    BuildScene(world, count, entries);
    for (int i = 0; i < 10; ++i) world.Frame(0.02f);  // start steps done, contacts settled
    entries = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) world.Frame(0.02f);  // one physics step per frame
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - begin;
    const double frames = static_cast<double>(state.iterations());
    state.counters["ns_per_object"] = spent.count() / (frames * count);
    state.counters["entries_per_frame"] = static_cast<double>(entries) / frames;
}

BENCHMARK(BM_Frame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
