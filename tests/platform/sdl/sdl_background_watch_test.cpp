/*
 * Feeds handmade SDL events to a SdlBackgroundWatch and checks after each one whether its world
 * counts as being in the background. The sequences show that lost focus and a minimised window are
 * separate reasons, each ended by its own event, and that the world comes back only when none is
 * left. The second test turns window events off and also checks what Handle returns.
 */
#include "platform/sdl/sdl_background_watch.hpp"

#include "platform/core/world.hpp"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace sdl_background_watch_test {
namespace {

// Takes any event type, not just application events: the last check below passes a key press. The
// other fields stay zero.
SDL_Event App(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

SDL_Event Window(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(what);
    return e;
}

// Each step: an event, and whether the world is in the background after it.
struct Step {
    SDL_Event event;
    bool background;
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

TEST(SdlBackgroundWatch, TheWorldIsInTheBackgroundWhileAnyReasonHolds) {
    // In the second sequence RESTORED ends the minimising but focus is still lost, so the world
    // stays in the background until FOCUS_GAINED. The third has them the other way round, with
    // MAXIMIZED ending the minimising just as RESTORED does.
    const std::vector<Sequence> sequences = {
        {"a phone sends the app away and brings it back",
         {{App(SDL_APP_WILLENTERBACKGROUND), true}, {App(SDL_APP_DIDENTERBACKGROUND), true},
          {App(SDL_APP_WILLENTERFOREGROUND), false}, {App(SDL_APP_DIDENTERFOREGROUND), false}}},
        {"minimised, then restored and focused",
         {{Window(SDL_WINDOWEVENT_FOCUS_LOST), true}, {Window(SDL_WINDOWEVENT_MINIMIZED), true},
          {Window(SDL_WINDOWEVENT_RESTORED), true}, {Window(SDL_WINDOWEVENT_FOCUS_GAINED), false}}},
        {"focus comes back before the window is restored",
         {{Window(SDL_WINDOWEVENT_MINIMIZED), true}, {Window(SDL_WINDOWEVENT_FOCUS_GAINED), true},
          {Window(SDL_WINDOWEVENT_MAXIMIZED), false}}},
        // What a window does while it opens (the offscreen driver does exactly this).
        {"shown, hidden and shown again", {{Window(SDL_WINDOWEVENT_SHOWN), false}, {Window(SDL_WINDOWEVENT_HIDDEN), false},
          {Window(SDL_WINDOWEVENT_SHOWN), false}}},
        {"other window events change nothing",
         {{Window(SDL_WINDOWEVENT_FOCUS_LOST), true}, {Window(SDL_WINDOWEVENT_MOVED), true},
          {Window(SDL_WINDOWEVENT_RESIZED), true}, {Window(SDL_WINDOWEVENT_FOCUS_GAINED), false},
          {Window(SDL_WINDOWEVENT_EXPOSED), false}}},
    };
    for (const Sequence& s : sequences) {
        // A new world and watch for each sequence, so no reason carries over from the one before.
        World world;
        SdlBackgroundWatch watch(world, true);
        for (std::size_t i = 0; i < s.steps.size(); ++i) {
            watch.Handle(s.steps[i].event);
            // Checked after every event, not just at the end, so a change that comes one event
            // early or late fails with its index.
            EXPECT_EQ(world.Pause().InBackground(), s.steps[i].background) << s.name << ", event " << i;
        }
    }
}

// A headless run's offscreen window has no focus to lose; only the application's own events count.
TEST(SdlBackgroundWatch, WithoutTheWindowOnlyTheApplicationsEventsCount) {
    World world;
    SdlBackgroundWatch watch(world, false);
    // Handle answers whether it acted on the event: false for window events while they are turned
    // off and for the key press, true for the application going to the background.
    EXPECT_FALSE(watch.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST)));
    EXPECT_FALSE(watch.Handle(Window(SDL_WINDOWEVENT_MINIMIZED)));
    EXPECT_FALSE(world.Pause().InBackground());
    EXPECT_TRUE(watch.Handle(App(SDL_APP_DIDENTERBACKGROUND)));
    EXPECT_TRUE(world.Pause().InBackground());
    EXPECT_FALSE(watch.Handle(App(SDL_KEYDOWN)));
}

}  // namespace
}  // namespace sdl_background_watch_test
}  // namespace platform
