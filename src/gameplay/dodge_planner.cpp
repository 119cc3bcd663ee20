/*
 * Turns moving obstacles into time windows and forbidden height bands around the player's column,
 * then picks a height from them. Choose and Seek work on the list alone, so a caller may filter
 * what Threats returns first, as Autoplay does with overlooked obstacles.
 */
#include "gameplay/dodge_planner.hpp"

#include "gameplay/obstacle.hpp"
#include "gameplay/player.hpp"
#include "gameplay/stay_inside.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/box_collider2d.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

// The character's half width when it has no box of its own.
constexpr float kDefaultHalfWidth = 0.45f;
// Heights tried, and how far inside the field's edges.
constexpr float kHeightStep = 0.1f;
constexpr float kEdgeRoom = 0.2f;

}  // namespace

std::vector<DodgePlanner::Threat> DodgePlanner::Threats(const platform::World& world, const Player& player) {
    std::vector<Threat> threats;
    const float column = player.transform().position().x;
    // Half the width also widens the height bands below, so the character counts as a square.
    const float half = player.collider ? player.collider->size.x / 2 : kDefaultHalfWidth;
    for (auto& o : world.Objects()) {
        if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
        auto* obstacle = o->GetComponent<Obstacle>();
        auto* box = o->GetComponent<platform::BoxCollider2D>();
        // Speed is a divisor below, so it must be positive; the formulas take it as movement
        // towards smaller x.
        if (!obstacle || !box || obstacle->speed <= 0) continue;
        platform::Vec3 p = o->transform.position();
        float hx = box->size.x / 2, hy = box->size.y / 2;
        // With column 0, half 0.45, an obstacle at x 5 with hx 0.5 and speed 5 arrives after 4.05
        // / 5 = 0.81 s and leaves after 5.95 / 5 = 1.19 s.
        float arrives = (p.x - hx - (column + half)) / obstacle->speed;
        float leaves = (p.x + hx - (column - half)) / obstacle->speed;
        if (leaves < 0 || arrives > kHorizon) continue;
        // A negative arrival means the box is already in the column, which counts as now.
        threats.push_back({o.get(), std::max(arrives, 0.0f), leaves, p.y - hy - half - kMargin, p.y + hy + half + kMargin});
    }
    return threats;
}

float DodgePlanner::Choose(const std::vector<Threat>& threats, float from, float fingerSpeed) {
    float best = from, bestCost = std::numeric_limits<float>::max();
    // The result is one of these steps, so even without threats it may differ slightly from
    // `from`.
    for (float y = StayInside::kMinY + kEdgeRoom; y <= StayInside::kMaxY - kEdgeRoom; y += kHeightStep) {
        float cost = std::fabs(y - from);
        float travel = std::fabs(y - from) / fingerSpeed;
        for (const Threat& t : threats) {
            bool inside = y > t.low && y < t.high;
            // Sooner is worse: 10000 for a threat already here, about 667 at 1.4 s. The 0.1 keeps
            // the divisor above zero.
            if (inside) cost += 1000 / (t.arrives + 0.1f);
            bool crosses = std::min(y, from) < t.high && std::max(y, from) > t.low;
            // Moving 2.8 units at speed 14 takes 0.2 s, so a band on the way that closes in under
            // 0.3 s costs 100000, more than ending inside any single band.
            if (crosses && t.arrives < travel + 0.1f) cost += 1e5f;
        }
        if (cost < bestCost) {
            bestCost = cost;
            best = y;
        }
    }
    return best;
}

float DodgePlanner::Seek(const std::vector<Threat>& threats, float from) {
    auto next = std::min_element(threats.begin(), threats.end(),
                                 [](const Threat& a, const Threat& b) { return a.arrives < b.arrives; });
    return next == threats.end() ? from : (next->low + next->high) / 2;
}

}  // namespace game
