// Feeds SDL events straight to the source: events pushed through SDL's own queue would arrive without
// the touch and mouse mirrors that SDL makes of real ones, which is what these tests are about.
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/render/screen.hpp"
#include "platform/sdl/sdl_input_source.hpp"
#include "support/touch_text.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sdl_input_source_test {
using namespace platform;
using testsupport::TouchText;

namespace {

// Drives the input source with hand-built SDL events and reads the outcome back through Input
// after a world frame. Mouse and finger events end up in one list of numbered touches, in screen
// pixels with y counted up from the bottom, while key events become named keys. The builders below
// fill in just the fields the tests need and leave the rest zero. The fixture ties a world, its
// input, the source and a hidden window together; a frame has to follow the events before their
// phases can be checked.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT, Uint32 window = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.windowID = window;
    return e;
}

// Window 0 is no real window, so tests that check a mouse position pass the fixture's window id,
// which gives the source a size in points to scale from.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0, Uint32 window = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.windowID = window;
    return e;
}

// x and y are fractions of the window with y pointing down, as SDL reports touches: 0.25, 0.75 on
// a 540 x 960 screen becomes pixel (135, 240), since (1 - 0.75) * 960 = 240.
SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The scancode stays 0, which is SDL's unknown scancode, so a key built here is recognised by its
// keycode alone.
SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// A window of 270 x 480 points drawn at 540 x 960 pixels: every point is two pixels.
class SdlInputSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("input", 0, 0, 270, 480, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        windowId = SDL_GetWindowID(window);
        // The screen's pixel size is set by hand, as no renderer runs here to report it. Against
        // the 270 x 480 window it gives the factor of two that the expected positions rely on.
        Screen& screen = world.GetOrAddService<Screen>();
        screen.width = 540;
        screen.height = 960;
    }
    void TearDown() override {
        // googletest runs TearDown even after a failed assertion in SetUp, so the window may still
        // be null.
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Hands over the events in order, then runs one frame, so they all count as arriving within
    // the same frame. An empty list simply lets a frame pass, which is how the tests see a phase
    // move on.
    void Feed(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events) source.Handle(e);
        world.Frame(0.02f);
    }

    // The world is declared before the input and the source because both are initialised from it,
    // and members are built in declaration order.
    World world;
    Input& input = world.AddService<Input>(world);
    SdlInputSource source{world};
    SDL_Window* window = nullptr;
    Uint32 windowId = 0;
};

TEST_F(SdlInputSourceTest, MouseAndTouchesAreOneStream) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::string touches;
        // Expected position of touch 0 in pixels from the bottom left; not looked at when the case
        // expects no touches. The click at point (10, 20) gives (20, 960 - 40) = (20, 920).
        Vec2 first;
    };
    const Case cases[] = {
        {"a click and the finger SDL mirrors it as",
         {MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, 0, SDL_BUTTON_LEFT, windowId),
          Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f)},
         "0:Began",
         {20, 920}},
        {"a touch and the click SDL mirrors it as",
         {Finger(SDL_FINGERDOWN, 7, 3, 0.25f, 0.75f), MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID)},
         "0:Began",
         {135, 240}},
        {"the mouse and a finger together", {MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0, 0, SDL_BUTTON_LEFT, windowId),
                                             Finger(SDL_FINGERDOWN, 7, 3, 0.5f, 0.5f)},
         "0:Began 1:Began",
         {0, 960}},
        {"the right button", {MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, 0, SDL_BUTTON_RIGHT, windowId)}, "", {}},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps a pointer still held down in one case from showing up in
        // the next.
        World fresh;
        fresh.GetOrAddService<Screen>().width = 540;
        fresh.GetOrAddService<Screen>().height = 960;
        Input& in = fresh.AddService<Input>(fresh);
        SdlInputSource src(fresh);
        // Handle returns true for mirrored events and the right button as well, although they add
        // no touch: true means the event was dealt with, not that it changed anything.
        for (const SDL_Event& e : c.events) EXPECT_TRUE(src.Handle(e)) << c.name;
        fresh.Frame(0.02f);
        EXPECT_EQ(TouchText(in), c.touches) << c.name;
        if (in.touchCount() > 0) {
            EXPECT_EQ(in.GetTouch(0).position, c.first) << c.name;
            EXPECT_TRUE(in.GetMouseButtonDown(0)) << c.name;
        }
    }
}

TEST_F(SdlInputSourceTest, AMouseDragGoesThroughEveryPhaseInScreenPixels) {
    // Moving without a button held updates the mouse position but creates no touch.
    Feed({MouseMotion(100, 100, 0, windowId)});
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(input.mousePosition(), (Vec2{200, 760}));
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, 0, SDL_BUTTON_LEFT, windowId)});
    EXPECT_EQ(TouchText(input), "0:Began");
    Feed({});
    EXPECT_EQ(TouchText(input), "0:Stationary");
    // Two motions within one frame merge into a single Moved whose delta covers both: from (100,
    // 100) to (120, 80) is 20 points right and 20 up, so (40, 40) pixels.
    Feed({MouseMotion(110, 90, 0, windowId), MouseMotion(120, 80, 0, windowId)});
    EXPECT_EQ(TouchText(input), "0:Moved");
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{40, 40}));
    Feed({MouseButton(SDL_MOUSEBUTTONUP, 120, 80, 0, SDL_BUTTON_LEFT, windowId)});
    EXPECT_EQ(TouchText(input), "0:Ended");
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    // An ended touch is reported for one frame and is gone in the next.
    Feed({});
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(SdlInputSourceTest, FingersTakeTheLowestFreeNumbers) {
    Feed({Finger(SDL_FINGERDOWN, 1, 100, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 1, 200, 0.2f, 0.2f)});
    EXPECT_EQ(TouchText(input), "0:Began 1:Began");
    Feed({Finger(SDL_FINGERUP, 1, 100, 0.1f, 0.1f), Finger(SDL_FINGERMOTION, 1, 200, 0.3f, 0.3f)});
    EXPECT_EQ(TouchText(input), "0:Ended 1:Moved");
    // Number 0 is free again once its Ended frame has passed, so the new finger takes it. The list
    // keeps the order of arrival, which puts touch 1 first.
    Feed({Finger(SDL_FINGERDOWN, 1, 300, 0.5f, 0.5f)});
    EXPECT_EQ(TouchText(input), "1:Stationary 0:Began");
    EXPECT_FALSE(input.GetMouseButton(0));  // the first finger was primary, and it lifted
}

TEST_F(SdlInputSourceTest, KeysByNameWithoutRepeats) {
    Feed({Key(SDL_KEYDOWN, SDLK_UP), Key(SDL_KEYDOWN, SDLK_F11)});
    EXPECT_TRUE(input.GetKeyDown("Up"));
    EXPECT_TRUE(input.GetKeyDown("F11"));
    // A repeat event leaves the key held but does not count as a new press.
    Feed({Key(SDL_KEYDOWN, SDLK_UP, true)});
    EXPECT_TRUE(input.GetKey("Up"));
    EXPECT_FALSE(input.GetKeyDown("Up"));
    Feed({Key(SDL_KEYUP, SDLK_UP), Key(SDL_KEYDOWN, SDLK_SPACE), Key(SDL_KEYDOWN, SDLK_RETURN)});
    EXPECT_TRUE(input.GetKeyUp("Up"));
    EXPECT_TRUE(input.GetKeyDown("Space"));
    EXPECT_TRUE(input.GetKeyDown("Return"));
}

// Escape on a keyboard and the phone's back button are one key: holding one and pressing the other
// is no second press.
TEST_F(SdlInputSourceTest, EscapeAndThePhonesBackButtonAreOneBackKey) {
    // A back button may arrive with no keycode, so this press can be recognised by its scancode
    // only.
    SDL_Event scancodeOnly = Key(SDL_KEYDOWN, SDLK_UNKNOWN);
    scancodeOnly.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    const std::vector<std::vector<SDL_Event>> presses = {
        {Key(SDL_KEYDOWN, SDLK_ESCAPE)}, {Key(SDL_KEYDOWN, SDLK_AC_BACK)}, {scancodeOnly}};
    for (std::size_t i = 0; i < presses.size(); ++i) {
        Feed(presses[i]);
        EXPECT_TRUE(input.GetKeyDown("Back")) << "press " << i;
        EXPECT_FALSE(input.GetKeyDown("AC Back")) << "press " << i;
        // The release is a copy of the press with its type changed, so it carries the same keycode
        // and scancode and must map to the same key.
        SDL_Event up = presses[i].front();
        up.type = SDL_KEYUP;
        Feed({up});
        EXPECT_TRUE(input.GetKeyUp("Back")) << "press " << i;
    }
    Feed({Key(SDL_KEYDOWN, SDLK_ESCAPE)});
    Feed({Key(SDL_KEYDOWN, SDLK_AC_BACK)});
    EXPECT_TRUE(input.GetKey("Back"));
    EXPECT_FALSE(input.GetKeyDown("Back"));
}

// Scripts play keys under the names key events arrive with, so both must agree: Escape is Back here
// and nowhere above.
TEST(SdlKeyNames, AreTheNamesKeyEventsCarry) {
    // Pairs of a name as written and the name its events carry. Case is kept for letters, so A and
    // a stay distinct, while any spelling of the back key listed here becomes Back.
    const std::vector<std::pair<const char*, const char*>> arrivals = {
        {"Back", "Back"}, {"back", "Back"}, {"Escape", "Back"}, {"escape", "Back"}, {"AC Back", "Back"},
        {"Up", "Up"},     {"A", "A"},       {"a", "a"},         {"F11", "F11"},     {"Space", "Space"},
        {"Return", "Return"}, {"Left Shift", "Left Shift"}};
    for (const auto& [name, arrives] : arrivals) EXPECT_EQ(SdlInputSource::KeyName(name), arrives) << name;
    // Near misses give no name at all, even when they begin with a valid one, as Back Space does.
    for (const char* name : {"", "Escap", "Upp", "Back Space", "F99", "NoSuchKey"})
        EXPECT_EQ(SdlInputSource::KeyName(name), std::nullopt) << name;
    for (SDL_Keycode key : {SDLK_UP, SDLK_SPACE, SDLK_RETURN, SDLK_F11, SDLK_z})
        EXPECT_EQ(SdlInputSource::KeyName(SDL_GetKeyName(key)), SDL_GetKeyName(key));
}

TEST_F(SdlInputSourceTest, LosingFocusCancelsPointersAndReleasesKeys) {
    Feed({Finger(SDL_FINGERDOWN, 1, 5, 0.5f, 0.5f), Key(SDL_KEYDOWN, SDLK_DOWN)});
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Unlike pointer and key events, this one is reported as not consumed, even though the source
    // acts on it.
    EXPECT_FALSE(source.Handle(focus));  // the window's owner sees it too
    // The late finger lift falls in the same frame as the cancel and must not turn Canceled into
    // Ended.
    Feed({Finger(SDL_FINGERUP, 1, 5, 0.5f, 0.5f)});
    EXPECT_EQ(TouchText(input), "0:Canceled");
    EXPECT_TRUE(input.GetKeyUp("Down"));
    Feed({});
    EXPECT_EQ(input.touchCount(), 0);
}

}  // namespace
}  // namespace sdl_input_source_test
