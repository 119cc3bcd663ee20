/*
 * Turns a JSON script into a list of timed events and plays them into Input as frames go by.
 * Reading checks the whole script before anything is played and throws LoadError at the first
 * problem, so playing can rely on well-formed events. Input then asks the player for its events
 * through Feed, which picks those that are due and passes each to Play, where touches and keys
 * become queued Input calls. What can only be known while running, such as a missing widget, does
 * not throw: it fills the failure text, and that ends the playing.
 */
#include "platform/input/script_player.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/data/known_keys.hpp"
#include "platform/data/json_text.hpp"
#include "platform/data/load_error.hpp"
#include "platform/input/input.hpp"
#include "platform/render/screen.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace platform {

namespace {

using Json = nlohmann::json;

// When an event is due, for messages: "2 s", "frame 40".
std::string EventTime(const ScriptEvent& event) {
    if (event.frame) return "frame " + std::to_string(*event.frame);
    // The shortest text that reads back as the same number, so 2.0 gives "2" where std::to_string
    // would give "2.000000"; that call is only the fallback should the buffer not do.
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, event.time.value_or(0));
    return (ec == std::errc() ? std::string(text, end) : std::to_string(event.time.value_or(0))) + " s";
}

// Where an event stands in its script: "/events/3 (at 2 s)", "/events/0 (at frame 40)".
std::string EventPlace(std::size_t index, const ScriptEvent& event) {
    return "/events/" + std::to_string(index) + " (at " + EventTime(event) + ")";
}

// Reads one script file, failing with the file, the JSON path and what was expected.
class ScriptReader {
public:
    ScriptReader(const std::string& file, const ScriptPlayer::KeyNames& keyNames) : file(file), keyNames(keyNames) {}

    std::vector<ScriptEvent> Read(std::string_view text) const {
        const Json root = ParseJsonText(text, file);
        if (!root.is_object()) Expected("", "an object {\"events\": [...]}", root);
        OnlyKeys("", root, {"events"});
        if (!root.contains("events")) Fail("", "expected the key \"events\"");
        const Json& list = root["events"];
        if (!list.is_array()) Expected("/events", "a list of events", list);
        std::vector<ScriptEvent> events;
        // The path uses the entry's place in the list, counted from 0. Events keep that order, so
        // EventPlace names the same entry when a press fails during play.
        for (std::size_t i = 0; i < list.size(); ++i) events.push_back(ReadEvent("/events/" + std::to_string(i), list[i]));
        return events;
    }

private:
    // Being noreturn lets the checks run straight on: the code after a failed check can take the
    // value's type for granted, and OneOf can end without returning anything.
    [[noreturn]] void Fail(const std::string& at, const std::string& problem) const { throw LoadError(file, at, problem); }

    [[noreturn]] void Expected(const std::string& at, const std::string& what, const Json& value) const {
        Fail(at, "expected " + what + ", got " + JsonExcerpt(value));
    }

    // An empty path stands for the root object, which only changes the wording of the message; the
    // offending key is appended to the path, as in "/events/3/colour".
    void OnlyKeys(const std::string& at, const Json& object, std::initializer_list<const char*> allowed) const {
        for (auto& [key, value] : object.items()) {
            if (std::ranges::any_of(allowed, [&name = key](const char* a) { return name == a; })) continue;
            Fail(at + "/" + key, UnknownKey(key, at.empty() ? "a script" : "a script event", KeyList(allowed)));
        }
    }

    std::string OneOf(const std::string& at, const Json& value, std::initializer_list<const char*> names) const {
        std::string list;
        for (const char* n : names) {
            // The type is tested first because get<std::string>() throws the JSON library's own
            // exception on a non-string, which would lose the file and path. The list for the
            // message grows along the way and is complete only when no name has matched.
            if (value.is_string() && value.get<std::string>() == n) return n;
            list += (list.empty() ? "" : ", ") + std::string("\"") + n + "\"";
        }
        Expected(at, "one of " + list, value);
    }

    std::string NonEmptyString(const std::string& at, const Json& value, const char* what) const {
        if (!value.is_string() || value.get<std::string>().empty()) Expected(at, what, value);
        return value.get<std::string>();
    }

    ScriptEvent ReadEvent(const std::string& at, const Json& e) const {
        if (!e.is_object()) Expected(at, "an event object such as {\"time\": 1, \"touch\": \"down\", ...}", e);
        ScriptEvent event;
        // Comes first because ReadKey quotes the event's time in its message.
        ReadWhen(at, e, event);
        // With exactly one of the four present, just one of the readers below runs. Each of them
        // checks the allowed keys for its own kind, so a misspelt "touch" is reported here rather
        // than as an unknown key.
        const int kinds =
            int(e.contains("touch")) + int(e.contains("press")) + int(e.contains("key")) + int(e.contains("app"));
        if (kinds != 1) Fail(at, "expected exactly one of \"touch\", \"press\", \"key\" or \"app\"");
        if (e.contains("touch")) ReadTouch(at, e, event);
        if (e.contains("press")) ReadPress(at, e, event);
        if (e.contains("key")) ReadKey(at, e, event);
        if (e.contains("app")) ReadApp(at, e, event);
        return event;
    }

    void ReadWhen(const std::string& at, const Json& e, ScriptEvent& event) const {
        const bool hasTime = e.contains("time"), hasFrame = e.contains("frame");
        // Equal flags mean both or neither was given. Due relies on this: without a frame it reads
        // the time unchecked.
        if (hasTime == hasFrame) Fail(at, "expected exactly one of \"time\" (seconds) or \"frame\" (a frame number)");
        if (hasTime) {
            const Json& t = e["time"];
            if (!t.is_number() || t.get<double>() < 0) Expected(at + "/time", "a number of seconds >= 0", t);
            event.time = t.get<double>();
        } else {
            const Json& f = e["frame"];
            // The JSON library stores only whole numbers without a minus sign as unsigned, so 40
            // passes while -1 and 40.0 are refused.
            if (!f.is_number_unsigned()) Expected(at + "/frame", "a whole frame number >= 0", f);
            event.frame = f.get<std::uint64_t>();
        }
    }

    void ReadFinger(const std::string& at, const Json& e, ScriptEvent& event) const {
        if (!e.contains("finger")) return;
        const Json& f = e["finger"];
        // Compared as 64 bits before narrowing, so a huge number is refused instead of wrapping
        // into a valid finger; up to 1000 always fits an int.
        if (!f.is_number_unsigned() || f.get<std::uint64_t>() > 1000) Expected(at + "/finger", "a finger number 0..1000", f);
        event.finger = f.get<int>();
    }

    void ReadTouch(const std::string& at, const Json& e, ScriptEvent& event) const {
        OnlyKeys(at, e, {"time", "frame", "touch", "x", "y", "relative", "finger"});
        const std::string action = OneOf(at + "/touch", e["touch"], {"down", "move", "up", "cancel"});
        event.kind = action == "down"   ? ScriptEvent::Kind::TouchDown
                     : action == "move" ? ScriptEvent::Kind::TouchMove
                     : action == "up"   ? ScriptEvent::Kind::TouchUp
                                        : ScriptEvent::Kind::TouchCancel;
        ReadFinger(at, e, event);
        // Read before the coordinates, whose permitted range depends on it; the order of keys in
        // the JSON does not matter.
        if (e.contains("relative")) {
            if (!e["relative"].is_boolean()) Expected(at + "/relative", "true or false", e["relative"]);
            event.relative = e["relative"].get<bool>();
        }
        const bool hasX = e.contains("x"), hasY = e.contains("y");
        if (event.kind == ScriptEvent::Kind::TouchCancel) {
            if (hasX || hasY) Fail(at, "expected no \"x\" or \"y\" on a cancel, which keeps the finger where it is");
            return;
        }
        // A lift with neither coordinate leaves the position empty, and PlayTouch fills in the
        // finger's last one. A lift with only one of them goes on to the error below.
        if (!hasX && !hasY && event.kind == ScriptEvent::Kind::TouchUp) return;
        if (!hasX || !hasY) Fail(at, "expected both \"x\" and \"y\" for a touch \"" + action + "\"");
        event.position = Vec2{Coordinate(at + "/x", e["x"], event.relative), Coordinate(at + "/y", e["y"], event.relative)};
    }

    // Fractions include both 0 and 1 and are checked before narrowing to float. Pixels have no
    // bounds, so a script may touch outside the screen.
    float Coordinate(const std::string& at, const Json& v, bool relative) const {
        if (!v.is_number()) Expected(at, relative ? "a fraction of the screen 0..1" : "a number of pixels", v);
        const double d = v.get<double>();
        if (relative && (d < 0 || d > 1)) Expected(at, "a fraction of the screen 0..1 (\"relative\": true)", v);
        return static_cast<float>(d);
    }

    void ReadPress(const std::string& at, const Json& e, ScriptEvent& event) const {
        OnlyKeys(at, e, {"time", "frame", "press", "finger"});
        event.kind = ScriptEvent::Kind::Press;
        event.target = NonEmptyString(at + "/press", e["press"], "an object path such as \"#Canvas/Menu/Play\"");
        ReadFinger(at, e, event);
    }

    void ReadKey(const std::string& at, const Json& e, ScriptEvent& event) const {
        OnlyKeys(at, e, {"time", "frame", "key", "name"});
        const std::string action = OneOf(at + "/key", e["key"], {"down", "up", "press"});
        event.kind = action == "down" ? ScriptEvent::Kind::KeyDown
                     : action == "up" ? ScriptEvent::Kind::KeyUp
                                      : ScriptEvent::Kind::KeyPress;
        if (!e.contains("name")) Fail(at, "expected \"name\": the key's name, such as \"Escape\"");
        event.target = NonEmptyString(at + "/name", e["name"], "a key name such as \"Escape\"");
        // An empty function means no translation: the name stays as written.
        if (!keyNames) return;
        std::optional<std::string> arrives = keyNames(event.target);
        if (!arrives)
            Fail(at + "/name", "expected the name of a key such as \"Escape\", \"Space\" or \"A\", got \"" +
                                   event.target + "\", which no key has (the event at " + EventTime(event) + ")");
        // Stored as it arrives, "Escape" becoming "Back" for instance, so Play can hand the target
        // to Input without another lookup.
        event.target = std::move(*arrives);
    }

    void ReadApp(const std::string& at, const Json& e, ScriptEvent& event) const {
        OnlyKeys(at, e, {"time", "frame", "app"});
        const std::string state = OneOf(at + "/app", e["app"], {"background", "foreground"});
        event.kind = state == "background" ? ScriptEvent::Kind::AppBackground : ScriptEvent::Kind::AppForeground;
    }

    // Both are borrowed from Parse's caller. The reader lives only within Parse's single
    // expression; keeping one longer would leave these dangling.
    const std::string& file;
    const ScriptPlayer::KeyNames& keyNames;
};

}  // namespace

// The parameter has been moved from by the time fired is sized, hence this->events; that also
// needs events to be declared before fired in the class.
ScriptPlayer::ScriptPlayer(World& world, std::vector<ScriptEvent> events, WidgetLocator locator)
    : world(world), input(world.GetOrAddService<Input>()), events(std::move(events)),
      fired(this->events.size(), false), locator(std::move(locator)) {
    input.AddFeeder(*this, FramePhase::Script);
}

// Input asks its feeders every frame, so the player has to leave before it is gone, and Input must
// still exist at this point.
ScriptPlayer::~ScriptPlayer() { input.RemoveFeeder(*this); }

std::vector<ScriptEvent> ScriptPlayer::LoadFile(const std::string& file, const KeyNames& keyNames) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(file, "", "cannot open the script file");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file, keyNames);
}

std::vector<ScriptEvent> ScriptPlayer::Parse(std::string_view text, const std::string& file, const KeyNames& keyNames) {
    return ScriptReader(file, keyNames).Read(text);
}

void ScriptPlayer::Feed(Input& into) {
    // Scans from the start every frame, since file order need not be time order: with "frame": 40
    // listed before "time": 0.1, the second fires first and the first waits its turn. Hence next
    // is a count of fired events and not a position in the list. The loop ends early once
    // everything has fired or a press has failed.
    for (std::size_t i = 0; i < events.size() && next < events.size() && failure.empty(); ++i) {
        if (fired[i] || !Due(events[i])) continue;
        // Marked before playing, so an event fires at most once; a press that fails is counted in
        // next as well.
        fired[i] = true;
        ++next;
        Play(i, events[i], into);
    }
}

bool ScriptPlayer::Due(const ScriptEvent& event) const {
    // At or past the number, not equal to it, so frame 0 fires in the first frame asked.
    if (event.frame) return *event.frame <= world.time.frameCount;
    // The tolerance lets an event fire when the run time falls short of its time by no more than
    // that amount.
    return *event.time <= world.time.runTime + kTimeTolerance;
}

void ScriptPlayer::Play(std::size_t index, const ScriptEvent& event, Input& into) {
    using Kind = ScriptEvent::Kind;
    switch (event.kind) {
        case Kind::TouchDown:
        case Kind::TouchMove:
        case Kind::TouchUp:
        case Kind::TouchCancel: PlayTouch(event, into); break;
        case Kind::Press: PlayPress(index, event, into); break;
        case Kind::KeyDown: into.KeyDown(event.target); break;
        case Kind::KeyUp: into.KeyUp(event.target); break;
        case Kind::KeyPress:
            // Input shows the release a frame after the press.
            into.KeyDown(event.target);
            into.KeyUp(event.target);
            break;
        // These go straight to the world and not through Input's queue.
        case Kind::AppBackground: world.SetInBackground(true); break;
        case Kind::AppForeground: world.SetInBackground(false); break;
    }
}

void ScriptPlayer::PlayTouch(const ScriptEvent& event, Input& into) {
    using Kind = ScriptEvent::Kind;
    // Returns before the position is touched, so the finger's last position survives a cancel.
    if (event.kind == Kind::TouchCancel) return into.PointerCancel(event.finger);
    // Down at (270, 480) followed by a lift without a position lifts at (270, 480). Positions are
    // remembered in pixels, after any fraction was converted. A finger not seen before gets a
    // default Vec2 entry from the map.
    Vec2 at = event.position ? ScreenPosition(event) : lastPosition[event.finger];
    lastPosition[event.finger] = at;
    if (event.kind == Kind::TouchDown) into.PointerDown(event.finger, at);
    if (event.kind == Kind::TouchMove) into.PointerMove(event.finger, at);
    if (event.kind == Kind::TouchUp) into.PointerUp(event.finger, at);
}

void ScriptPlayer::PlayPress(std::size_t index, const ScriptEvent& event, Input& into) {
    std::string_view path = event.target;
    // Only the lookup drops the leading '#'; the failure message quotes the path as the script
    // wrote it.
    if (path.starts_with('#')) path.remove_prefix(1);
    GameObject* widget = world.Find(path);
    // Looked up when the press is due, so the widget is hit where it stands in that frame. Without
    // a locator a widget that was found still counts as not on screen.
    std::optional<Vec2> centre = widget && locator ? locator(world, *widget) : std::nullopt;
    if (!centre) {
        // A non-empty failure stops Feed's loop, in this frame and in later ones.
        failure = EventPlace(index, event) + ": cannot press \"" + event.target + "\": " +
                  (widget ? "it is not on screen" : "no shown object has that path");
        return;
    }
    // Remembered so that a later lift of this finger without a position happens at the widget's
    // centre.
    lastPosition[event.finger] = *centre;
    // Input shows the lift a frame after the touch went down: a click.
    into.PointerDown(event.finger, *centre);
    into.PointerUp(event.finger, *centre);
}

// Needs a position to be set, which PlayTouch checks. The screen size is read when the event
// plays: (0.5, 0.25) on a 540 by 960 screen becomes (270, 240).
Vec2 ScriptPlayer::ScreenPosition(const ScriptEvent& event) const {
    if (!event.relative) return *event.position;
    const Screen& screen = world.GetOrAddService<Screen>();
    return {event.position->x * static_cast<float>(screen.width), event.position->y * static_cast<float>(screen.height)};
}

}  // namespace platform
