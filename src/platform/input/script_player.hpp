#pragma once

#include "platform/core/service.hpp"
#include "platform/core/vec2.hpp"
#include "platform/input/input_feeder.hpp"
#include "platform/input/script_event.hpp"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GameObject;
class World;

// Plays an input script into Input: timed touches, widget presses and keys, as if a player made them.
//
// A script is a JSON file:
//   {"events": [
//     {"time": 0.5, "touch": "down", "x": 270, "y": 480},
//     {"time": 0.6, "touch": "move", "x": 0.5, "y": 0.25, "relative": true},
//     {"frame": 40, "touch": "up"},
//     {"time": 2.0, "press": "#Canvas/Menu/Play"},
//     {"time": 3.0, "key": "press", "name": "Back"},
//     {"time": 4.0, "app": "background"}
//   ]}
// Every event has exactly one of
//   "time"   seconds of the run's frames since the world began (not slowed by the time scale, and
//            counting on while the world is paused), >= 0, or
//   "frame"  a frame number (the first frame is 1, as in the trace), >= 0,
// and fires at the start of the first frame that has reached it; events due in the same frame fire
// in file order. Then exactly one of
//   "touch": "down" | "move" | "up" | "cancel"  with "x", "y" (needed for down and move, optional for
//            up, absent for cancel: a lift without a position keeps the finger's last one), in screen
//            pixels from the bottom-left corner, or as fractions 0..1 of the screen with
//            "relative": true, so that a script works at any window size; "finger": n (default 0)
//            tells fingers apart.
//   "press": "#Path/To/Widget"  goes down at the widget's centre on screen in that frame and up there in
//            the next, which makes a click; "finger" as above.
//   "key": "down" | "up" | "press" with "name": "Back" (a press is down for one frame). Names are those of
//            the host's keyboard, played as its keys arrive: with SDL, "Escape" arrives as "Back".
//   "app": "background" | "foreground"  the application goes to the background (as when its window is
//            minimised or a phone app is sent away) or comes back: World::SetInBackground.
// Any other key is refused, as is a value of the wrong kind or a key name that no key has; the message
// names the file, the JSON path and what was expected. What only the running game can tell, a widget
// that is not found or not on screen when its press is due, stops the script: Failure() then says
// which event could not be played, and no later event is played.
class ScriptPlayer : public Service, public InputFeeder {
public:
    // Where a widget stands on screen (screen pixels, origin bottom-left), or nothing.
    using WidgetLocator = std::function<std::optional<Vec2>(World&, GameObject&)>;

    // Joins the world's Input (creating it if there is none yet) as a feeder. The interface, above this
    // layer, gives the locator that finds pressed widgets (WidgetScreenCenter); without one no widget is
    // on screen for a press.
    ScriptPlayer(World& world, std::vector<ScriptEvent> events, WidgetLocator locator);
    ~ScriptPlayer() override;

    // The name under which the host's key of that name arrives (AppHost::KeyName), or nothing when no
    // key has it; scripts are checked and translated with it as they are read.
    using KeyNames = std::function<std::optional<std::string>(std::string_view)>;

    // Throw LoadError naming `file`, the JSON path and what was expected. Without key names every key
    // name is taken as it is written.
    static std::vector<ScriptEvent> LoadFile(const std::string& file, const KeyNames& keyNames = {});
    static std::vector<ScriptEvent> Parse(std::string_view text, const std::string& file, const KeyNames& keyNames = {});

    void Feed(Input& input) override;

    std::size_t EventCount() const { return events.size(); }
    std::size_t PlayedCount() const { return next; }
    bool Finished() const { return next == events.size(); }
    // The event that could not be played and why ("/events/3 (at 2 s): cannot press ..."), or empty.
    const std::string& Failure() const { return failure; }

private:
    bool Due(const ScriptEvent& event) const;
    void Play(std::size_t index, const ScriptEvent& event, Input& input);
    void PlayTouch(const ScriptEvent& event, Input& input);
    void PlayPress(std::size_t index, const ScriptEvent& event, Input& input);
    Vec2 ScreenPosition(const ScriptEvent& event) const;

    World& world;
    Input& input;
    std::vector<ScriptEvent> events;  // in file order
    std::vector<bool> fired;
    std::size_t next = 0;             // how many have fired (times and frames may interleave)
    WidgetLocator locator;
    std::map<int, Vec2> lastPosition;  // per finger
    std::string failure;
};

}  // namespace platform
