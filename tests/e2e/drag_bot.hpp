#pragma once

// A player that drags the character: it looks at the obstacles coming at the character and picks a
// height clear of them (or, seeking, the height of the next one), no faster than a quick finger, as the
// game's autoplay does but without its lapses. Played in a test world, it writes down its touches and
// presses as an input script, so that the real binary can be given the same run.
#include "gameplay/dodge_planner.hpp"
#include "gameplay/player.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "support/game_world.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

class DragBot {
public:
    // How far the finger goes in one frame.
    static constexpr float kMaxStep = 0.45f;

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
        std::vector<game::DodgePlanner::Threat> threats = game::DodgePlanner::Threats(game.world(), *player);
        float target = mode == Mode::Seek ? game::DodgePlanner::Seek(threats, fingerY)
                                          : game::DodgePlanner::Choose(threats, fingerY, kMaxStep / game.dt());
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
