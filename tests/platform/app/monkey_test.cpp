// The monkey's random input reaches the interface and the world as a player's would, and the same
// seed plays the same again.
#include "platform/app/monkey.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/ui_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace platform {
namespace monkey_test {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFrames = 3000;

// One button in the middle of a 540x960 screen, a fifth of its width across.
struct MonkeyWorld : testing::UiFixture {
    MonkeyWorld() {
        GameObject& button = Box(*canvasObject, "Button", {540, 960}, {216, 216});
        button.AddComponent<Image>();
        button.AddComponent<Button>().onClick.push_back(Bind("Plain"));
    }

    // What the world saw over the frames: clicks, frames in the background, changes of background,
    // frames with a key down, frames with a finger moving.
    struct Seen {
        std::size_t clicks = 0;
        int backgroundFrames = 0, backgroundChanges = 0, keyFrames = 0, movedFrames = 0;
        bool operator==(const Seen&) const = default;
    };
    Seen Play(Monkey& monkey, int frames) {
        monkey.Attach(world);
        Seen seen;
        bool wasInBackground = false;
        for (int i = 0; i < frames; ++i) {
            world.Frame(kDt);
            const bool inBackground = world.Pause().InBackground();
            seen.backgroundFrames += inBackground;
            seen.backgroundChanges += inBackground != wasInBackground;
            wasInBackground = inBackground;
            seen.keyFrames += input->GetKeyDown(kBackKey) || input->GetKeyDown("Space") || input->GetKeyDown("Up");
            seen.movedFrames += input->touchCount() > 0 && input->GetTouch(0).phase == TouchPhase::Moved;
        }
        monkey.Detach();
        seen.clicks = journal->lines.size();
        return seen;
    }
};

TEST(Monkey, ItsTapsDragsKeysAndTripsToTheBackgroundReachTheWorld) {
    MonkeyWorld world;
    Monkey monkey(7);
    MonkeyWorld::Seen seen = world.Play(monkey, kFrames);
    const Monkey::Counts& played = monkey.Played();
    EXPECT_EQ(played.frames, static_cast<std::uint64_t>(kFrames));
    EXPECT_GT(played.widgetTaps, 0u);
    EXPECT_GT(played.screenTaps, 0u);
    // Every tap on a widget is a click on the only one; taps elsewhere now and then land on it too.
    EXPECT_GE(seen.clicks, played.widgetTaps);
    EXPECT_LE(seen.clicks, played.widgetTaps + played.screenTaps);
    EXPECT_GT(seen.movedFrames, static_cast<int>(played.drags));
    EXPECT_GT(seen.keyFrames, 0);
    // Each trip to the background ends with the world back in the foreground, and it stood still meanwhile.
    ASSERT_GT(played.backgrounds, 0u);
    EXPECT_EQ(seen.backgroundChanges, static_cast<int>(2 * played.backgrounds) - (world.world.Pause().InBackground() ? 1 : 0));
    EXPECT_GT(seen.backgroundFrames, 0);
}

TEST(Monkey, TheSameSeedPlaysTheSameAndAnotherSeedOtherwise) {
    MonkeyWorld first, again, other;
    Monkey a(11), b(11), c(12);
    MonkeyWorld::Seen seenFirst = first.Play(a, kFrames);
    EXPECT_EQ(again.Play(b, kFrames), seenFirst);
    EXPECT_NE(other.Play(c, kFrames), seenFirst);
}

// A game that quits is started again with the same monkey: it goes on where it was instead of playing
// its first frames once more.
TEST(Monkey, InANewWorldItGoesOnWhereItLeftOff) {
    MonkeyWorld firstHalf, secondHalf, alone;
    Monkey split(5), single(5);
    MonkeyWorld::Seen first = firstHalf.Play(split, kFrames);
    MonkeyWorld::Seen second = secondHalf.Play(split, kFrames);
    EXPECT_EQ(split.Played().frames, static_cast<std::uint64_t>(2 * kFrames));
    EXPECT_EQ(alone.Play(single, kFrames), first);
    EXPECT_NE(second, first);
}

}  // namespace
}  // namespace monkey_test
}  // namespace platform
