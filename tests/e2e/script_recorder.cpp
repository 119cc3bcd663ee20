#include "e2e/script_recorder.hpp"

#include "platform/input/input.hpp"
#include "platform/sdl/sdl_input_source.hpp"

#include <algorithm>
#include <fstream>

namespace e2e {

void ScriptRecorder::Press(const std::string& widget) {
    script["events"].push_back({{"frame", NextFrame()}, {"press", "#" + widget}});
    game.Press(widget);
}

void ScriptRecorder::PressKey(const std::string& name) {
    script["events"].push_back({{"frame", NextFrame()}, {"key", "press"}, {"name", name}});
    // As the binary's script player feeds a press: under the name the window's key arrives with
    // ("Escape" as "Back"), down and up in one frame, which Input shows as a frame down.
    const std::string arrives = platform::SdlInputSource::KeyName(name).value_or(name);
    game.input().KeyDown(arrives);
    game.input().KeyUp(arrives);
    game.Step();
}

void ScriptRecorder::Wait(float seconds) {
    const double end = game.world().time.runTime + seconds - game.dt() / 2;
    do Step(); while (game.world().time.runTime < end);
}

bool ScriptRecorder::WaitUntil(const std::function<bool()>& done, float maxSeconds) {
    const double end = game.world().time.runTime + maxSeconds;
    while (!done()) {
        if (game.world().time.runTime >= end) return false;
        Step();
    }
    return true;
}

void ScriptRecorder::Step() {
    if (beforeEachFrame) beforeEachFrame();
    game.Step();
}

void ScriptRecorder::AddEvents(const nlohmann::json& events) {
    for (const nlohmann::json& e : events) script["events"].push_back(e);
    // Events of one frame keep the order they were made in.
    std::stable_sort(script["events"].begin(), script["events"].end(),
                     [](const nlohmann::json& a, const nlohmann::json& b) { return a["frame"] < b["frame"]; });
}

std::uint64_t ScriptRecorder::Frames() const { return game.world().time.frameCount; }

void ScriptRecorder::Save(const std::filesystem::path& file) const { std::ofstream(file) << script.dump(1); }

}  // namespace e2e
