// What the stage's frame cannot go below: the same obstacles, in the same two layouts as bench/stage, moved
// through a bare b2DynamicTree per collision layer and looked up as the stage's physics looks them up,
// with nothing else (no objects, components, animation or game reactions). The stage's figures are
// read against these, measured in the same run (scripts/bench prints them side by side).
//
// Each frame is 1/60 s of game time; physics steps at 50 a second, as the stage's does, so that five
// frames in six take one step. A step moves every obstacle left, moves its proxy in the Obstacles tree
// and then looks up, for each of the few colliders of the Default layer (the character and the score
// zone), the obstacles and the other Default colliders its box overlaps. Obstacles that reach the zone
// leave the tree and come back as bench/stage brings them back: rows at the back, random ones at random
// places; random ones that hit the character leave as well, as the game removes them.
//
//   stage_floor/rows/N     rows of obstacles 3 units apart that never touch, at 5 units a second
//   stage_floor/random/N   random places, x in [-9, 12) and y in [-6, 6], at 8 units a second
#include <box2d/box2d.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <random>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;
constexpr float kRows[] = {-5, -2.5f, 2.5f, 5};
constexpr float kColumnSpacing = 3;
constexpr float kFirstColumn = 8;
constexpr float kRowsSpeed = 5;
constexpr float kRandomMinX = -9, kRandomMaxX = 12, kRandomMaxY = 6;
constexpr float kRandomSpeed = 8;
constexpr float kObstacleHalf = 0.5f;

enum class FloorLayout { Rows, Random };

b2AABB BoxAround(b2Vec2 centre, b2Vec2 half) {
    b2AABB box;
    box.lowerBound = centre - half;
    box.upperBound = centre + half;
    return box;
}

// One of the few colliders of the Default layer; the character and the score zone stand still.
struct Looker {
    b2AABB box;
    bool removes;  // the zone, and the character in the random layout, take the obstacles they meet
    int proxy = b2_nullNode;
};

struct FloorObstacle {
    b2Vec2 position;
    int proxy = b2_nullNode;
    bool leaving = false;
};

class StageFloor {
public:
    StageFloor(std::size_t count, FloorLayout layout) : layout(layout), speed(layout == FloorLayout::Rows ? kRowsSpeed : kRandomSpeed) {
        lookers.push_back({BoxAround({-2, 0}, {0.45f, 0.45f}), layout == FloorLayout::Random});
        lookers.push_back({BoxAround({-7.5f, 0}, {0.5f, 20}), true});
        for (std::size_t i = 0; i < lookers.size(); ++i)
            lookers[i].proxy = defaults.CreateProxy(lookers[i].box, &lookers[i]);
        TopUp(count);
    }

    void Frame() {
        accumulator += kFrame;
        while (accumulator + 1e-7f >= kStep) {
            Step();
            accumulator -= kStep;
        }
        TopUp(target);
    }

    std::size_t Alive() const { return obstacles.size(); }
    std::size_t Overlaps() const { return overlaps; }

private:
    struct Query {
        const b2DynamicTree& tree;
        const b2AABB& box;
        std::size_t found = 0;
        std::vector<int>* taken = nullptr;  // proxies of obstacles to remove, when the looker removes them
        bool QueryCallback(int proxy) {
            if (!b2TestOverlap(tree.GetFatAABB(proxy), box)) return true;
            ++found;
            if (taken) taken->push_back(proxy);
            return true;
        }
    };

    void Step() {
        const b2Vec2 displacement(-speed * kStep, 0);
        for (FloorObstacle& o : obstacles) {
            o.position += displacement;
            if (layout == FloorLayout::Random && o.position.x < kRandomMinX) o.position.x += kRandomMaxX - kRandomMinX;
            tree.MoveProxy(o.proxy, BoxAround(o.position, {kObstacleHalf, kObstacleHalf}), displacement);
        }
        taken.clear();
        for (Looker& looker : lookers) {
            Query inObstacles{tree, looker.box, 0, looker.removes ? &taken : nullptr};
            tree.Query(&inObstacles, looker.box);
            Query inDefaults{defaults, looker.box};
            defaults.Query(&inDefaults, looker.box);
            overlaps += inObstacles.found + inDefaults.found;
        }
        for (int proxy : taken) obstacles[placeOfProxy[static_cast<std::size_t>(proxy)]].leaving = true;
        RemoveLeaving();
    }

    void RemoveLeaving() {
        if (taken.empty()) return;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < obstacles.size(); ++i) {
            if (obstacles[i].leaving) {
                tree.DestroyProxy(obstacles[i].proxy);
                continue;
            }
            placeOfProxy[static_cast<std::size_t>(obstacles[i].proxy)] = kept;
            obstacles[kept++] = obstacles[i];
        }
        obstacles.resize(kept);
    }

    void TopUp(std::size_t count) {
        target = std::max(target, count);
        if (layout == FloorLayout::Random) {
            std::uniform_real_distribution<float> x(kRandomMinX, kRandomMaxX), y(-kRandomMaxY, kRandomMaxY);
            while (obstacles.size() < target) Add({x(placement), y(placement)});
            return;
        }
        backX = std::max(backX - kRowsSpeed * kFrame, kFirstColumn);
        while (obstacles.size() < target) {
            for (float y : kRows) {
                if (obstacles.size() >= target) break;
                Add({backX, y});
            }
            backX += kColumnSpacing;
        }
    }

    void Add(b2Vec2 position) {
        const int proxy = tree.CreateProxy(BoxAround(position, {kObstacleHalf, kObstacleHalf}), nullptr);
        const auto at = static_cast<std::size_t>(proxy);
        if (at >= placeOfProxy.size()) placeOfProxy.resize(2 * at + 16);
        placeOfProxy[at] = obstacles.size();
        obstacles.push_back({position, proxy});
    }

    FloorLayout layout;
    float speed;
    b2DynamicTree tree;      // the Obstacles layer
    b2DynamicTree defaults;  // the Default layer
    std::vector<Looker> lookers;
    std::vector<FloorObstacle> obstacles;
    std::vector<int> taken;
    std::vector<std::size_t> placeOfProxy;  // the tree's proxy ids are small and reused
    std::size_t target = 0;
    std::size_t overlaps = 0;
    float accumulator = 0;
    float backX = kFirstColumn;
    std::mt19937 placement{7};
};

void BM_StageFloor(benchmark::State& state, FloorLayout layout) {
    const auto count = static_cast<std::size_t>(state.range(0));
    StageFloor floor(count, layout);
    // A second of play, as bench/stage settles before it measures.
    for (int i = 0; i < 60; ++i) floor.Frame();
    double seconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        floor.Frame();
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(spent.count());
        seconds += spent.count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = 1e3 * seconds / frames;
    state.counters["ns_per_obstacle"] = 1e9 * seconds / (frames * static_cast<double>(count));
    state.counters["alive"] = static_cast<double>(floor.Alive());
    benchmark::DoNotOptimize(floor.Overlaps());
}

BENCHMARK_CAPTURE(BM_StageFloor, rows, FloorLayout::Rows)
    ->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_StageFloor, random, FloorLayout::Random)
    ->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
