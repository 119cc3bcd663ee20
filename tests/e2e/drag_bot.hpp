#pragma once

// A player that drags the character: it looks at the obstacles coming at the character and picks a
// height clear of them (or, seeking, the height of the next one), no faster than a quick finger. Played
// in a test world, it writes down its touches and presses as an input script, so that the real binary
// can be given the same run.
#include "gameplay/obstacle.hpp"
#include "gameplay/player.hpp"
#include "gameplay/stay_inside.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/box_collider2d.hpp"
#include "platform/render/camera.hpp"
#include "support/game_world.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace e2e {

class DragBot {
public:
    // How far the finger goes in one frame, and how far ahead the bot looks.
    static constexpr float kMaxStep = 0.45f;
    static constexpr float kHorizon = 1.4f;
    static constexpr float kMargin = 0.3f;

    enum class Mode { Dodge, Seek };

    DragBot(testsupport::GameWorld& game, Mode mode) : game(game), mode(mode) {}

    // Before each frame: the touch for the frame about to run. The finger goes down once the run is
    // on and lifts when it is over.
    void BeforeFrame() {
        game::Player* player = game::Player::Find(game.world());
        const std::uint64_t frame = game.world().time.frameCount + 1;
        bool playing = player && player->isDone && !player->isDead;
        if (!playing) {
            if (down) Touch(frame, "up", lastX, fingerY);
            down = false;
            return;
        }
        platform::Vec3 at = player->transform().position();
        if (!down) {
            fingerY = at.y;
            Touch(frame, "down", at.x, fingerY);
            down = true;
            return;
        }
        float target = mode == Mode::Seek ? Seek(*player, fingerY) : Choose(*player, fingerY);
        float step = std::clamp(target - fingerY, -kMaxStep, kMaxStep);
        if (std::fabs(step) < 1e-3f) return;
        fingerY += step;
        Touch(frame, "move", at.x, fingerY);
    }

    // Presses and releases a shown widget (two frames), as a script's "press" does.
    void Press(const std::string& path) {
        script["events"].push_back({{"frame", game.world().time.frameCount + 1}, {"press", "#" + path}});
        game.Press(path);
    }

    const nlohmann::json& Script() const { return script; }

private:
    struct Threat {
        float arrives, leaves;  // seconds until the obstacle's box meets and leaves the character's column
        float low, high;        // heights the character's centre must keep out of meanwhile
    };

    std::vector<Threat> Threats(const game::Player& player) const {
        std::vector<Threat> threats;
        const float column = player.transform().position().x;
        const float half = player.collider ? player.collider->size.x / 2 : 0.45f;
        for (auto& o : game.world().Objects()) {
            auto* obstacle = o->GetComponent<game::Obstacle>();
            auto* box = o->GetComponent<platform::BoxCollider2D>();
            if (!obstacle || !box || o->IsDestroyed() || obstacle->speed <= 0) continue;
            platform::Vec3 p = o->transform.position();
            float hx = box->size.x / 2, hy = box->size.y / 2;
            float arrives = (p.x - hx - (column + half)) / obstacle->speed;
            float leaves = (p.x + hx - (column - half)) / obstacle->speed;
            if (leaves < 0 || arrives > kHorizon) continue;
            threats.push_back({std::max(arrives, 0.0f), leaves, p.y - hy - half - kMargin, p.y + hy + half + kMargin});
        }
        return threats;
    }

    // The height with the least danger, preferring short moves; a height behind an obstacle that is in
    // the character's column now cannot be reached.
    float Choose(const game::Player& player, float from) const {
        std::vector<Threat> threats = Threats(player);
        float best = from, bestCost = std::numeric_limits<float>::max();
        for (float y = game::StayInside::kMinY + 0.2f; y <= game::StayInside::kMaxY - 0.2f; y += 0.1f) {
            float cost = std::fabs(y - from);
            float travel = std::fabs(y - from) / kMaxStep * game.dt();
            for (const Threat& t : threats) {
                bool inside = y > t.low && y < t.high;
                if (inside) cost += 1000 / (t.arrives + 0.1f);
                bool crosses = std::min(y, from) < t.high && std::max(y, from) > t.low;
                if (crosses && t.arrives < travel + 0.1f) cost += 1e5f;
            }
            if (cost < bestCost) {
                bestCost = cost;
                best = y;
            }
        }
        return best;
    }

    // The middle of the next obstacle to come.
    float Seek(const game::Player& player, float from) const {
        std::vector<Threat> threats = Threats(player);
        auto next = std::min_element(threats.begin(), threats.end(),
                                     [](const Threat& a, const Threat& b) { return a.arrives < b.arrives; });
        return next == threats.end() ? from : (next->low + next->high) / 2;
    }

    void Touch(std::uint64_t frame, const char* kind, float x, float y) {
        lastX = x;
        platform::Camera* camera = platform::Camera::main(game.world());
        platform::Vec3 s = camera->WorldToScreenPoint({x, y, 0});
        const std::string touch = kind;
        if (touch == "down") {
            game.input().PointerDown(0, {s.x, s.y});
        } else if (touch == "up") {
            game.input().PointerUp(0, {s.x, s.y});
        } else {
            game.input().PointerMove(0, {s.x, s.y});
        }
        // As fractions of the screen, so that the script plays the same in a window of any size.
        script["events"].push_back({{"frame", frame}, {"touch", kind}, {"x", s.x / camera->pixelWidth()},
                                    {"y", s.y / camera->pixelHeight()}, {"relative", true}});
    }

    testsupport::GameWorld& game;
    Mode mode;
    nlohmann::json script = {{"events", nlohmann::json::array()}};
    bool down = false;
    float fingerY = 0;
    float lastX = 0;
};

}  // namespace e2e
