#pragma once

#include "support/game_world.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace e2e {

// Plays a session in a test world as a player would (presses, keys, waits for what the screen shows)
// and writes down what it did as an input script, by frame number. The real binary given the same
// seed, frame time and script then plays the same session, with no waiting time guessed in advance.
class ScriptRecorder {
public:
    explicit ScriptRecorder(testsupport::GameWorld& game) : game(game) {}

    // A click on a shown widget: down in the next frame, up in the one after.
    void Press(const std::string& widget);
    // A key down for one frame ("Back", "Up", ...).
    void PressKey(const std::string& name);
    void Wait(float seconds);
    // Steps until `done` holds, at most `maxSeconds`; whether it came to hold.
    bool WaitUntil(const std::function<bool()>& done, float maxSeconds);

    // Called before every frame that a wait plays, for a player that acts each frame (DragBot).
    std::function<void()> beforeEachFrame;
    // Events written down by someone else playing the same world, merged by frame.
    void AddEvents(const nlohmann::json& events);

    // The frames played so far: the binary plays the script's last event by then.
    std::uint64_t Frames() const;
    const nlohmann::json& Script() const { return script; }
    void Save(const std::filesystem::path& file) const;

private:
    std::uint64_t NextFrame() const { return Frames() + 1; }
    void Step();

    testsupport::GameWorld& game;
    nlohmann::json script = {{"events", nlohmann::json::array()}};
};

}  // namespace e2e
