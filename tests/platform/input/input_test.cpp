/*
 * Checks Input and the ScriptPlayer that feeds it, from single pointer and key calls up to whole
 * JSON scripts. Input is fed between frames or by the script, and world.Frame turns it into the
 * state that readers see for that frame, so each test steps first and looks afterwards. Changes
 * that cannot share a frame are spread over the following ones, which is why many expectations are
 * lists by frame. Scripts that cannot be read are checked through the LoadError they raise. The
 * last test adds claimants, which can take the pointer or the keys before other readers see them.
 */
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/data/load_error.hpp"
#include "platform/input/input.hpp"
#include "platform/input/script_player.hpp"
#include "platform/render/screen.hpp"
#include "support/temp_folder.hpp"
#include "support/touch_text.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace input_test {
using namespace platform;
using testsupport::TouchText;

namespace {

// Ties script times to frames: a time of 0.2 is reached in frame 2, and 0.35 in frame 4, the first
// frame at or past it.
constexpr float kDt = 0.1f;

struct ScriptedWorld {
    // An empty locator is enough for scripts without a "press" event, the one kind here that needs
    // a place on the screen.
    explicit ScriptedWorld(const std::string& script, ScriptPlayer::WidgetLocator locator = {})
        : player(world.AddService<ScriptPlayer>(world, ScriptPlayer::Parse(script, "test.json"), std::move(locator))) {
        // A fixed seed keeps the world's random numbers the same from run to run.
        world.random.Seed(1);
    }
    World world;
    // Declared between world and player on purpose: members are initialised in this order, so
    // Input is added to the world before the ScriptPlayer, whatever the constructor's list shows.
    Input& input = world.AddService<Input>(world);
    ScriptPlayer& player;
    void Frame() { world.Frame(kDt); }
};

struct PhaseCase {
    // Also the suffix of the test's name, so it must be unique in the suite and hold no spaces or
    // punctuation.
    const char* name;
    const char* events;
    std::vector<std::string> frames;  // TouchText() after frames 1, 2, ...
    // GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw
    // bytes of the struct.
    friend void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }
};

class ScriptedPhases : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(ScriptedPhases, EachFrameShowsTheRightPhases) {
    const PhaseCase& c = GetParam();
    // A case holds only the inside of the list; the object and the brackets around it are added
    // here.
    ScriptedWorld w(std::string("{\"events\": [") + c.events + "]}");
    // The length of the list decides how many frames run. A closing empty entry therefore matters:
    // it proves that a touch which ended or was cancelled is gone one frame later.
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        w.Frame();
        EXPECT_EQ(TouchText(w.input), c.frames[i]) << "frame " << i + 1;
    }
}

// A finger shows one phase a frame. In LiftAndTouchAgainInOneFrame both the lift and the new touch
// arrive in frame 3, so frame 3 shows Ended, frame 4 Began and frame 5 Stationary. A move that
// arrives together with the touch gets no frame of its own: in MoveInTheFrameItWentDownStaysBegan,
// frame 1 stays Began, and the Moved of frame 2 comes from the second move.
INSTANTIATE_TEST_SUITE_P(
    Input, ScriptedPhases,
    ::testing::Values(
        PhaseCase{"HoldMoveLift",
                  R"({"frame": 1, "touch": "down", "x": 10, "y": 10},
                     {"frame": 3, "touch": "move", "x": 20, "y": 10},
                     {"frame": 5, "touch": "up"})",
                  {"0:Began", "0:Stationary", "0:Moved", "0:Stationary", "0:Ended", ""}},
        PhaseCase{"TapWithinOneFrameEndsInTheNext",
                  R"({"frame": 1, "touch": "down", "x": 1, "y": 1}, {"frame": 1, "touch": "up"})",
                  {"0:Began", "0:Ended", ""}},
        PhaseCase{"MoveInTheFrameItWentDownStaysBegan",
                  R"({"frame": 1, "touch": "down", "x": 1, "y": 1}, {"frame": 1, "touch": "move", "x": 5, "y": 1},
                     {"frame": 2, "touch": "move", "x": 6, "y": 1})",
                  {"0:Began", "0:Moved", "0:Stationary"}},
        PhaseCase{"MoveOntoTheSameSpotIsStationary",
                  R"({"frame": 1, "touch": "down", "x": 5, "y": 5}, {"frame": 2, "touch": "move", "x": 5, "y": 5})",
                  {"0:Began", "0:Stationary"}},
        PhaseCase{"Cancel",
                  R"({"frame": 1, "touch": "down", "x": 1, "y": 1}, {"frame": 2, "touch": "cancel"})",
                  {"0:Began", "0:Canceled", ""}},
        PhaseCase{"FingersKeepTheOrderTheyWentDown",
                  R"({"frame": 1, "touch": "down", "x": 1, "y": 1},
                     {"frame": 2, "touch": "down", "x": 9, "y": 9, "finger": 1},
                     {"frame": 3, "touch": "up"})",
                  {"0:Began", "0:Stationary 1:Began", "0:Ended 1:Stationary", "1:Stationary"}},
        PhaseCase{"LiftAndTouchAgainInOneFrame",
                  R"({"frame": 1, "touch": "down", "x": 1, "y": 1},
                     {"frame": 3, "touch": "up"}, {"frame": 3, "touch": "down", "x": 2, "y": 2})",
                  {"0:Began", "0:Stationary", "0:Ended", "0:Began", "0:Stationary"}},
        PhaseCase{"TimesFireInTheFirstFrameThatReachesThem",
                  R"({"time": 0.2, "touch": "down", "x": 1, "y": 1}, {"time": 0.35, "touch": "up"})",
                  {"", "0:Began", "0:Stationary", "0:Ended", ""}},
        PhaseCase{"EventsLeftOutOfOrderStillFireWhenDue",
                  R"({"frame": 3, "touch": "up"}, {"time": 0.0, "touch": "down", "x": 1, "y": 1})",
                  {"0:Began", "0:Stationary", "0:Ended", ""}}),
    [](const ::testing::TestParamInfo<PhaseCase>& info) { return info.param.name; });

TEST(Input, PositionsDeltasAndScreenFractions) {
    ScriptedWorld w(R"({"events": [
        {"frame": 1, "touch": "down", "x": 10, "y": 20},
        {"frame": 2, "touch": "move", "x": 13, "y": 24},
        {"frame": 3, "touch": "move", "x": 0.5, "y": 0.25, "relative": true},
        {"frame": 4, "touch": "up", "x": 0.5, "y": 0.25, "relative": true}]})");
    Screen& screen = w.world.GetOrAddService<Screen>();
    // Needed before frame 3, where relative positions begin. The unequal sides show that each
    // fraction is scaled by its own side: 0.5 of 400 and 0.25 of 800 both give 200.
    screen.width = 400;
    screen.height = 800;

    w.Frame();
    EXPECT_EQ(w.input.GetTouch(0).position, (Vec2{10, 20}));
    EXPECT_EQ(w.input.GetTouch(0).deltaPosition, (Vec2{0, 0}));
    w.Frame();
    // The difference from the last frame's position: 13 - 10 and 24 - 20.
    EXPECT_EQ(w.input.GetTouch(0).deltaPosition, (Vec2{3, 4}));
    w.Frame();
    EXPECT_EQ(w.input.GetTouch(0).position, (Vec2{200, 200}));
    EXPECT_EQ(w.input.mousePosition(), (Vec2{200, 200}));
    w.Frame();
    EXPECT_EQ(w.input.GetTouch(0).phase, TouchPhase::Ended);
    // The lift names the spot where the finger already was, so the ending touch has not moved.
    EXPECT_EQ(w.input.GetTouch(0).deltaPosition, (Vec2{0, 0}));
    // One finger is present, so 0 is the only valid index. An ended touch still counts in the
    // frame that shows its end.
    EXPECT_THROW(w.input.GetTouch(1), std::out_of_range);
}

// The "mouse button 0" queries follow the primary pointer: the one that went down while none was held.
TEST(Input, MouseButtonFollowsThePrimaryPointer) {
    World world;
    Input& input = world.AddService<Input>(world);
    // One step is one frame, and all steps share one Input, so a row starts from whatever the rows
    // above it left held. Moving a row changes what the later ones should expect.
    struct Step {
        // A plain function pointer, so the lambdas in the table cannot capture and work only on
        // the Input they are given.
        void (*feed)(Input&);
        bool down, held, up;
        Vec2 mouse;
    };
    // Finger 0 is primary until it lifts in the fourth step. Finger 2 then goes down while finger
    // 1 is still held, so it does not take over and the mouse stays at (3, 3). Only after both
    // have lifted can the last step make finger 1 primary.
    const Step steps[] = {
        {[](Input& i) { i.PointerDown(0, {1, 1}); }, true, true, false, {1, 1}},
        {[](Input& i) { i.PointerDown(1, {7, 7}); }, false, true, false, {1, 1}},  // a second finger
        {[](Input& i) { i.PointerMove(0, {2, 2}); }, false, true, false, {2, 2}},
        {[](Input& i) { i.PointerUp(0, {3, 3}); }, false, false, true, {3, 3}},
        {[](Input&) {}, false, false, false, {3, 3}},  // finger 1 is held but is no primary
        {[](Input& i) { i.PointerDown(2, {5, 5}); }, false, false, false, {3, 3}},
        {[](Input& i) { i.PointerUp(1, {7, 7}); i.PointerUp(2, {5, 5}); }, false, false, false, {3, 3}},
        {[](Input& i) { i.Hover({8, 9}); }, false, false, false, {8, 9}},
        {[](Input& i) { i.PointerDown(1, {4, 4}); }, true, true, false, {4, 4}},
    };
    int frame = 0;
    for (const Step& s : steps) {
        s.feed(input);
        world.Frame(kDt);
        ++frame;
        EXPECT_EQ(input.GetMouseButtonDown(0), s.down) << "frame " << frame;
        EXPECT_EQ(input.GetMouseButton(0), s.held) << "frame " << frame;
        EXPECT_EQ(input.GetMouseButtonUp(0), s.up) << "frame " << frame;
        EXPECT_EQ(input.mousePosition(), s.mouse) << "frame " << frame;
        // No step may be seen as another button, however many fingers are down.
        EXPECT_FALSE(input.GetMouseButton(1));
    }
}

TEST(Input, KeysGoDownAndUpInTheirOwnFrames) {
    ScriptedWorld w(R"({"events": [
        {"frame": 1, "key": "down", "name": "Up"},
        {"frame": 3, "key": "up", "name": "up"},
        {"frame": 3, "key": "press", "name": "Back"},
        {"frame": 5, "key": "down", "name": "Space"}, {"frame": 5, "key": "up", "name": "Space"},
        {"frame": 5, "key": "down", "name": "Space"}]})");
    // What each query should say after one frame; the esc columns are about the key named Back. A
    // "press" is a down and an up in one event: Back goes down in frame 3 and comes up in frame 4.
    struct Expect {
        bool up, upDown, upUp, esc, escDown, escUp, space, spaceDown;
    };
    const Expect frames[] = {
        {true, true, false, false, false, false, false, false},
        {true, false, false, false, false, false, false, false},
        {false, false, true, true, true, false, false, false},
        {false, false, false, false, false, true, false, false},
        {false, false, false, false, false, false, true, true},
        {false, false, false, false, false, false, false, false},  // its release shows a frame later
        {false, false, false, false, false, false, true, true},    // and the second press one more
    };
    int frame = 0;
    for (const Expect& e : frames) {
        w.Frame();
        ++frame;
        // Queries and scripts spell the names in differing case to show that case does not matter.
        EXPECT_EQ(w.input.GetKey("UP"), e.up) << "frame " << frame;
        EXPECT_EQ(w.input.GetKeyDown("Up"), e.upDown) << "frame " << frame;
        EXPECT_EQ(w.input.GetKeyUp("Up"), e.upUp) << "frame " << frame;
        EXPECT_EQ(w.input.GetKey("back"), e.esc) << "frame " << frame;
        EXPECT_EQ(w.input.GetKeyDown("Back"), e.escDown) << "frame " << frame;
        EXPECT_EQ(w.input.GetKeyUp("BACK"), e.escUp) << "frame " << frame;
        EXPECT_EQ(w.input.GetKey("Space"), e.space) << "frame " << frame;
        EXPECT_EQ(w.input.GetKeyDown("Space"), e.spaceDown) << "frame " << frame;
    }
    // Finished speaks of the script's events, not of the keys: Space is still held here.
    EXPECT_TRUE(w.player.Finished());
}

TEST(Input, CancelAllDropsPointersAndReleasesKeysAfterTheirPendingChanges) {
    World world;
    Input& input = world.AddService<Input>(world);
    input.PointerDown(0, {1, 1});
    input.KeyDown("Return");
    input.CancelAll();  // in the same frame: the presses show first, the cancel a frame later
    world.Frame(kDt);
    EXPECT_EQ(TouchText(input), "0:Began");
    EXPECT_TRUE(input.GetKeyDown("Return"));
    world.Frame(kDt);
    EXPECT_EQ(TouchText(input), "0:Canceled");
    EXPECT_TRUE(input.GetKeyUp("Return"));
    // In the frame of its release a key already counts as no longer held.
    EXPECT_FALSE(input.GetKey("Return"));
    // A cancelled touch is still listed in the frame that shows Canceled, so the list is empty
    // only after one more.
    world.Frame(kDt);
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(Input, PressGoesDownAtTheWidgetAndUpInTheNextFrame) {
    // Collects the path of each object the locator is asked about, to prove how often and for what
    // it is called.
    std::vector<std::string> located;
    ScriptedWorld w(R"({"events": [{"frame": 2, "press": "#Canvas/Play"}, {"frame": 4, "press": "Canvas/Gone"},
                                   {"frame": 5, "key": "press", "name": "Up"}]})",
                    [&](World&, GameObject& widget) -> std::optional<Vec2> {
                        located.push_back(widget.Path());
                        return Vec2{120, 340};
                    });
    // The script's "#Canvas/Play" is found by walking names from parent to child, so Play has to
    // be put under Canvas before the frame that presses it.
    GameObject& canvas = w.world.CreateObject("Canvas");
    w.world.CreateObject("Play").transform.SetParent(&canvas.transform);

    // The press of frame 2 begins there and ends by itself in frame 3. The failed press of frame 4
    // leaves no touch behind.
    const std::vector<std::string> expected = {"", "0:Began", "0:Ended", "", ""};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        w.Frame();
        EXPECT_EQ(TouchText(w.input), expected[i]) << "frame " << i + 1;
        if (i == 1) {
            EXPECT_TRUE(w.input.GetMouseButtonDown(0));
            EXPECT_EQ(w.input.GetTouch(0).position, (Vec2{120, 340}));
        }
        if (i == 2) {
            // The lift happens where the press began.
            EXPECT_EQ(w.input.GetTouch(0).position, (Vec2{120, 340}));
        }
    }
    // One entry shows two things: the lift reuses the place found for the press, and a path
    // without an object never reaches the locator.
    EXPECT_EQ(located, std::vector<std::string>{"Canvas/Play"});
    // A press that cannot be played stops the script there: the key after it is never pressed.
    EXPECT_EQ(w.player.Failure(), "/events/1 (at frame 4): cannot press \"Canvas/Gone\": no shown object has that path");
    EXPECT_FALSE(w.input.GetKey("Up"));
    // The event that failed is counted too: events 0 and 1 were taken up, event 2 was not.
    EXPECT_EQ(w.player.PlayedCount(), 2u);
}

TEST(Input, AScriptKeyNameThatNoKeyHasIsRefusedWhenRead) {
    // Turns a name from a script into the name the host gives that key, or into nothing if no key
    // has it. "Escape" becomes "Back", so a changed name can be told from one passed straight
    // through.
    auto keyNames = [](std::string_view name) -> std::optional<std::string> {
        if (name == "Up") return "Up";
        if (name == "Escape") return "Back";
        return std::nullopt;
    };
    const char* text = R"({"events": [{"time": 1, "key": "press", "name": "Up"}, {"time": 2.5, "key": "down", "name": "Upp"}]})";
    try {
        ScriptPlayer::Parse(text, "scripts/keys.json", keyNames);
        FAIL() << "accepted a key that does not exist";
    } catch (const LoadError& e) {
        // Events are counted from 0, so the second one is /events/1. The message adds its time,
        // 2.5 s, to help find it in a long script.
        EXPECT_EQ(e.jsonPath, "/events/1/name");
        EXPECT_NE(e.problem.find("got \"Upp\", which no key has (the event at 2.5 s)"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ScriptPlayer::Parse(text, "scripts/keys.json").size(), 2u) << "without a check every name is taken";
    // A key is played under the name it arrives with, which only the host knows.
    const std::vector<ScriptEvent> escape =
        ScriptPlayer::Parse(R"({"events": [{"time": 1, "key": "press", "name": "Escape"}]})", "scripts/keys.json", keyNames);
    ASSERT_EQ(escape.size(), 1u);
    // The name is replaced while parsing, so the event already carries the host's name before it
    // is played.
    EXPECT_EQ(escape[0].target, "Back");
}

// Script times are the run's own: they count on while the world stands still in the background.
TEST(Input, AppEventsSendTheWorldAwayAndBackOnTheRunsOwnClock) {
    ScriptedWorld w(R"({"events": [
        {"time": 0.2, "app": "background"},
        {"time": 0.5, "key": "press", "name": "Up"},
        {"frame": 7, "app": "foreground"}]})");
    std::string seen;
    for (int frame = 1; frame <= 8; ++frame) {
        w.Frame();
        // Read after the frame has run. The background event is due in frame 2, so that frame
        // already adds a B.
        seen += w.world.Pause().InBackground() ? "B" : "-";
        // Frame 5 adds two characters, B and k, so eight frames make a string of nine. The key is
        // seen although the world is in the background.
        if (w.input.GetKeyDown("Up")) seen += "k";
    }
    EXPECT_EQ(seen, "-BBBBkB--") << "- stepping, B in the background, k the key seen";
    // The steps that count are frames 1, 2, 7 and 8: frame 2 still advances the time although the
    // world is in the background by its end, and frame 7 advances it again. That makes 0.4 s.
    EXPECT_NEAR(w.world.time.time, 4 * kDt, 1e-6) << "two frames stepped before and two after";
    EXPECT_TRUE(w.player.Finished());
}

struct BadScript {
    const char* name;
    const char* text;
    const char* jsonPath;
    // Matching a part leaves the rest of the wording free to change.
    const char* problem;  // a fragment of the message
    friend void PrintTo(const BadScript& c, std::ostream* os) { *os << c.name; }
};

class MalformedScript : public ::testing::TestWithParam<BadScript> {};

TEST_P(MalformedScript, IsRefusedWithFileJsonPathAndExpectation) {
    const BadScript& c = GetParam();
    try {
        ScriptPlayer::Parse(c.text, "scripts/bad.json");
        // Reached only if Parse did not throw; FAIL also leaves the test.
        FAIL() << "accepted " << c.text;
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file, "scripts/bad.json");
        EXPECT_EQ(e.jsonPath, c.jsonPath) << e.what();
        EXPECT_NE(e.problem.find(c.problem), std::string::npos) << e.what();
        // The text of the exception itself must lead to the place, since a log may show nothing
        // else: file, then a colon, then the path.
        EXPECT_NE(std::string(e.what()).find("scripts/bad.json: " + std::string(c.jsonPath)), std::string::npos);
    }
}

// The path tells what kind of mistake it was. A bad value or unknown key is reported at that key,
// as /events/0/time for NegativeTime. A key that is missing, or several that exclude each other,
// are reported at the event, as /events/0 for NoTime and TimeAndFrame. LaterEventNamed proves that
// a sound first event does not end the checking and that the index follows the event.
INSTANTIATE_TEST_SUITE_P(
    Input, MalformedScript,
    ::testing::Values(
        BadScript{"NotJson", "{\"events\": [", "/", "syntax error"},
        BadScript{"ListAtTop", "[]", "/", "expected an object"},
        BadScript{"MisspeltEvents", R"({"evnts": []})", "/evnts", "unknown key \"evnts\""},
        BadScript{"NoEvents", "{}", "/", "\"events\""},
        BadScript{"EventsNotAList", R"({"events": {}})", "/events", "a list of events"},
        BadScript{"EventNotAnObject", R"({"events": [3]})", "/events/0", "an event object"},
        BadScript{"NoTime", R"({"events": [{"touch": "down", "x": 1, "y": 2}]})", "/events/0", "\"time\""},
        BadScript{"TimeAndFrame", R"({"events": [{"time": 1, "frame": 2, "key": "press", "name": "Up"}]})",
                  "/events/0", "exactly one of \"time\""},
        BadScript{"NegativeTime", R"({"events": [{"time": -1, "key": "press", "name": "Up"}]})", "/events/0/time",
                  ">= 0"},
        BadScript{"FractionalFrame", R"({"events": [{"frame": 1.5, "key": "press", "name": "Up"}]})",
                  "/events/0/frame", "whole frame number"},
        BadScript{"NoAction", R"({"events": [{"time": 1}]})", "/events/0", "exactly one of \"touch\""},
        BadScript{"TwoActions", R"({"events": [{"time": 1, "press": "#A", "key": "press", "name": "Up"}]})",
                  "/events/0", "exactly one of \"touch\""},
        BadScript{"UnknownTouch", R"({"events": [{"time": 1, "touch": "tap", "x": 1, "y": 1}]})",
                  "/events/0/touch", "one of \"down\", \"move\", \"up\", \"cancel\""},
        BadScript{"DownWithoutY", R"({"events": [{"time": 1, "touch": "down", "x": 1}]})", "/events/0",
                  "both \"x\" and \"y\""},
        BadScript{"CoordinateNotANumber", R"({"events": [{"time": 1, "touch": "move", "x": "1", "y": 1}]})",
                  "/events/0/x", "a number of pixels"},
        BadScript{"FractionOffScreen",
                  R"({"events": [{"time": 1, "touch": "down", "x": 0.5, "y": 1.5, "relative": true}]})",
                  "/events/0/y", "a fraction of the screen"},
        BadScript{"CancelWithPosition", R"({"events": [{"time": 1, "touch": "cancel", "x": 1, "y": 1}]})",
                  "/events/0", "no \"x\" or \"y\""},
        BadScript{"NegativeFinger", R"({"events": [{"time": 1, "touch": "down", "x": 1, "y": 1, "finger": -1}]})",
                  "/events/0/finger", "a finger number"},
        BadScript{"UnknownEventKey", R"({"events": [{"time": 1, "touch": "down", "x": 1, "y": 1, "button": 2}]})",
                  "/events/0/button", "unknown key \"button\""},
        BadScript{"EmptyPressPath", R"({"events": [{"time": 1, "press": ""}]})", "/events/0/press", "an object path"},
        BadScript{"PressWithPosition", R"({"events": [{"time": 1, "press": "#A", "x": 3}]})", "/events/0/x",
                  "unknown key \"x\""},
        BadScript{"KeyWithoutName", R"({"events": [{"time": 1, "key": "down"}]})", "/events/0", "\"name\""},
        BadScript{"UnknownKeyAction", R"({"events": [{"time": 1, "key": "hold", "name": "Up"}]})", "/events/0/key",
                  "one of \"down\", \"up\", \"press\""},
        BadScript{"UnknownAppState", R"({"events": [{"time": 1, "app": "asleep"}]})", "/events/0/app",
                  "one of \"background\", \"foreground\""},
        BadScript{"AppWithAName", R"({"events": [{"time": 1, "app": "background", "name": "Up"}]})",
                  "/events/0/name", "unknown key \"name\""},
        BadScript{"AppAndKey", R"({"events": [{"time": 1, "app": "background", "key": "press"}]})", "/events/0",
                  "\"key\" or \"app\""},
        BadScript{"LaterEventNamed",
                  R"({"events": [{"time": 1, "key": "press", "name": "Up"}, {"time": 2, "key": "press", "name": 5}]})",
                  "/events/1/name", "a key name"}),
    [](const ::testing::TestParamInfo<BadScript>& info) { return info.param.name; });

TEST(Input, ScriptFilesAreReadAndAMissingOneIsNamed) {
    const testsupport::TempFolder folder{"swerve-input-script"};
    const std::filesystem::path& dir = folder.Path();
    const std::string file = (dir / "two.json").string();
    {
        // The inner block closes the stream, which writes its buffer out before LoadFile opens the
        // same file.
        std::ofstream out(file);
        out << R"({"events": [{"frame": 1, "key": "press", "name": "Up"}, {"time": 0.5, "press": "#A/B"}]})";
    }
    auto events = ScriptPlayer::LoadFile(file);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, ScriptEvent::Kind::KeyPress);
    EXPECT_EQ(events[1].kind, ScriptEvent::Kind::Press);
    EXPECT_EQ(events[1].target, "#A/B");
    // May be dereferenced because this event was placed by "time"; the first one was placed by
    // "frame".
    EXPECT_DOUBLE_EQ(*events[1].time, 0.5);

    // Lies in the test's own folder, where nothing has written a file of that name.
    const std::string missing = (dir / "missing.json").string();
    try {
        ScriptPlayer::LoadFile(missing);
        FAIL();
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file, missing);
        EXPECT_NE(e.problem.find("cannot open"), std::string::npos);
    }
}

}  // namespace

namespace {

// An overlay that writes down what it saw when asked and takes what it is told to.
class RecordingClaimant : public InputClaimant {
public:
    RecordingClaimant(std::string name, std::vector<std::string>& journal) : name(std::move(name)), journal(journal) {}
    // Writes its line before answering, so the line shows the input as the claimants asked earlier
    // left it. The bool results appear as 0 or 1.
    InputClaim ClaimInput(const Input& input) override {
        journal.push_back(name + " touches=" + std::to_string(input.touchCount()) +
                          " down=" + std::to_string(input.GetMouseButtonDown(0)) +
                          " back=" + std::to_string(input.GetKeyDown("Back")));
        return takes;
    }
    std::string name;
    // Shared by all claimants of the test, so the order of the lines is the order in which they
    // were asked.
    std::vector<std::string>& journal;
    // The answer to the next question, set by the test between frames. The first value claims the
    // pointer, the second the keys, and a default one claims nothing.
    InputClaim takes;
};

}  // namespace

// Platform overlays are asked before panels, the newest of a layer first; each sees what those above
// it left, and what is claimed is gone for every reader after them.
TEST(Input, ClaimantsAreAskedTopFirstAndHideWhatTheyTake) {
    World world;
    Input& input = world.AddService<Input>(world);
    std::vector<std::string> journal;
    RecordingClaimant panel("panel", journal), olderSheet("sheet", journal), newerAd("ad", journal);
    // Added in the order panel, sheet, ad, but asked as ad, sheet, panel: the layer decides first,
    // and within a layer the later one goes ahead.
    input.AddClaimant(panel, ClaimLayer::Panel);
    input.AddClaimant(olderSheet, ClaimLayer::PlatformOverlay);
    input.AddClaimant(newerAd, ClaimLayer::PlatformOverlay);

    // The two claims go in and the rest is expected. In the second case the ad takes the pointer,
    // so the ad itself still sees touches=1 while the sheet and the panel see touches=0; the keys
    // are untouched, so all three see back=1.
    struct Case {
        const char* name;
        InputClaim ad, sheet;
        std::vector<std::string> asked;
        bool pointerLeft, keysLeft;
    };
    const std::vector<Case> cases = {
        {"nobody claims", {}, {}, {"ad touches=1 down=1 back=1", "sheet touches=1 down=1 back=1", "panel touches=1 down=1 back=1"}, true, true},
        {"the newest overlay takes the pointer", {true, false}, {}, {"ad touches=1 down=1 back=1", "sheet touches=0 down=0 back=1", "panel touches=0 down=0 back=1"}, false, true},
        {"the older one takes the keys", {}, {false, true}, {"ad touches=1 down=1 back=1", "sheet touches=1 down=1 back=1", "panel touches=1 down=1 back=0"}, true, false},
        {"both between them take all", {true, false}, {false, true}, {"ad touches=1 down=1 back=1", "sheet touches=0 down=0 back=1", "panel touches=0 down=0 back=0"}, false, false},
    };
    int finger = 0;
    for (const Case& c : cases) {
        newerAd.takes = c.ad;
        olderSheet.takes = c.sheet;
        // Drops the lines written during the frames that ended the previous case.
        journal.clear();
        input.PointerDown(finger, {10, 10});
        input.KeyDown("Back");
        world.Frame(kDt);
        EXPECT_EQ(journal, c.asked) << c.name;
        // Touch list and mouse queries have to agree: a claimed pointer is missing from both.
        EXPECT_EQ(input.touchCount() == 1 && input.GetMouseButtonDown(0), c.pointerLeft) << c.name;
        EXPECT_EQ(input.Touches().empty(), !c.pointerLeft) << c.name;
        EXPECT_EQ(input.GetKeyDown("Back") && input.GetKey("back"), c.keysLeft) << c.name;
        EXPECT_EQ(input.PointerClaimed(), !c.pointerLeft) << c.name;
        EXPECT_EQ(input.KeysClaimed(), !c.keysLeft) << c.name;
        if (!c.pointerLeft) {
            // With the pointer claimed, the list is empty and even index 0 is out of range.
            EXPECT_THROW(input.GetTouch(0), std::out_of_range) << c.name;
        }
        // Let go, unclaimed, before the next case.
        newerAd.takes = olderSheet.takes = {};
        // Each case uses a new finger number, so none depends on the state of an earlier finger.
        input.PointerUp(finger++, {10, 10});
        input.KeyUp("Back");
        world.Frame(kDt);
        // The first frame shows the touch as Ended and the second drops it. Without the second,
        // the next case would start with the old touch still listed.
        world.Frame(kDt);
    }

    input.RemoveClaimant(newerAd);
    olderSheet.takes = {true, true};
    journal.clear();
    world.Frame(kDt);
    // The sheet is now the topmost; had the ad still been asked, its line would come first.
    EXPECT_EQ(journal.front().substr(0, 5), "sheet") << "a removed claimant is asked no more";
    // Nothing is pressed by now, so both flags report what the claimants answered, not whether
    // there was any input to take.
    EXPECT_TRUE(input.PointerClaimed() && input.KeysClaimed());
}
}  // namespace input_test
