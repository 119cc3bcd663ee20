/*
 * Builds strips of pictures in a fixture world, steps frames and checks where the pictures end up.
 * The fixture's constructor sets the camera and makes the player, MakeStrip then adds the
 * scroller, and Step runs the frames; that order matters because the scroller takes its view and
 * player as it is created. One parameterised suite isolates the recycle step at speed 0, and the
 * other tests add movement, the start of the run and the separate Background component.
 */
#include "gameplay/run_fixture.hpp"
#include "scenery/background.hpp"
#include "scenery/scrolling_background.hpp"

#include <vector>

namespace game::testing {
namespace scrolling_background_test {
namespace {

using platform::Vec3;

// The camera sees 10 x 5.625 units around the origin (size 5, portrait 540x960); the pictures are 10 x 10.
class ScrollingBackgroundTest : public RunFixture {
protected:
    Player* player = nullptr;

    ScrollingBackgroundTest() {
        camera->orthographicSize = 5;
        camera->transform().localPosition = {0, 0, -10};
        player = &MakePlayer();
    }

    ScrollingBackground& MakeStrip(ScrollDirection dir, float speed, const std::vector<Vec3>& at) {
        platform::GameObject& strip = world.CreateObject("Strip");
        auto picture = BlankSprite(10, 10);
        std::vector<platform::Ref<platform::SpriteRenderer>> sprites;
        // The order of `at` becomes the order of sprites, which the tests rely on: a tie goes to
        // the earlier picture, and a later picture sees where an earlier one has already moved.
        for (std::size_t i = 0; i < at.size(); ++i) {
            platform::GameObject& o = world.CreateObject("Tile" + std::to_string(i));
            o.transform.localPosition = at[i];
            auto& renderer = o.AddComponent<platform::SpriteRenderer>();
            renderer.sprite = picture;
            sprites.emplace_back(&renderer);
        }
        auto& scroller = strip.AddComponent<ScrollingBackground>();
        scroller.sprites = sprites;
        scroller.Dir = dir;
        scroller.Speed = speed;
        return scroller;
    }
    static Vec3 At(const ScrollingBackground& s, std::size_t i) { return s.sprites[i]->transform().position(); }
};

TEST_F(ScrollingBackgroundTest, TakesTheViewOfTheMainCameraWhenCreated) {
    // No frame is stepped, so the values must be in place once the component has been added. The
    // height is twice the orthographic size, 2 * 5 = 10, and the width 10 * 540 / 960 = 5.625.
    auto& s = MakeStrip(ScrollDirection::Right, 0, {});
    EXPECT_FLOAT_EQ(s.viewHeight, 10);
    EXPECT_FLOAT_EQ(s.viewWidth, 5.625f);
    EXPECT_EQ(s.playerRef.get(), player);
}

struct RecycleCase {
    const char* name;
    ScrollDirection dir;
    std::vector<Vec3> before;  // the first picture is the one tested
    Vec3 expectedFirst;
    friend void PrintTo(const RecycleCase& c, std::ostream* os) { *os << c.name; }
};

class RecycleRule : public ScrollingBackgroundTest, public ::testing::WithParamInterface<RecycleCase> {};

// Speed 0: only the recycle step acts. Pictures start at z 1; a recycled one comes back at z 0.
TEST_P(RecycleRule, CarriesAPictureThatLeftTheViewToTheFarEnd) {
    const RecycleCase& c = GetParam();
    auto& s = MakeStrip(c.dir, 0, c.before);
    player->isDone = true;
    Step();
    Vec3 first = At(s, 0);
    EXPECT_FLOAT_EQ(first.x, c.expectedFirst.x) << c.name;
    EXPECT_FLOAT_EQ(first.y, c.expectedFirst.y) << c.name;
    EXPECT_FLOAT_EQ(first.z, c.expectedFirst.z) << c.name;
    // Compared exactly, z 1 included: a picture that is not recycled must not even have its depth
    // rewritten.
    for (std::size_t i = 1; i < c.before.size(); ++i) EXPECT_EQ(At(s, i), c.before[i]) << c.name << " picture " << i;
}

// Edges lie 5 units from a picture's centre. In "right" the first picture's left edge is at 8 - 5
// = 3, past 2.8125, so it goes one width behind the rearmost, to -12 - 10 = -22, and takes that
// picture's y of 0.5. At 7.8125 the edge is exactly 2.8125 and the picture stays; both numbers are
// exact in binary, so rounding cannot tip the case.
INSTANTIATE_TEST_SUITE_P(
    EachDirection, RecycleRule,
    ::testing::Values(
        // Right edge of the view at x = 2.8125: a left edge beyond it has left.
        RecycleCase{"right", ScrollDirection::Right, {{8, 0, 1}, {-2, 0, 1}, {-12, 0.5f, 1}}, {-22, 0.5f, 0}},
        RecycleCase{"right, touching the edge", ScrollDirection::Right, {{7.8125f, 0, 1}, {-2, 0, 1}}, {7.8125f, 0, 1}},
        RecycleCase{"right, tie for the rearmost: the earlier wins", ScrollDirection::Right,
                    {{8, 0, 1}, {-12, 1, 1}, {-12, 2, 1}}, {-22, 1, 0}},
        RecycleCase{"right, alone: its own reference", ScrollDirection::Right, {{8, 3, 1}}, {-2, 3, 0}},
        RecycleCase{"left", ScrollDirection::Left, {{-8, 0, 1}, {2, 0, 1}, {12, 0.5f, 1}}, {22, 0.5f, 0}},
        RecycleCase{"left, touching the edge", ScrollDirection::Left, {{-7.8125f, 0, 1}, {2, 0, 1}}, {-7.8125f, 0, 1}},
        // Top of the view at y = 5.
        RecycleCase{"up", ScrollDirection::Up, {{0, 10.5f, 1}, {0, 0.5f, 1}, {0.5f, -9.5f, 1}}, {0.5f, -19.5f, 0}},
        RecycleCase{"up, touching the edge", ScrollDirection::Up, {{0, 10, 1}, {0, 0, 1}}, {0, 10, 1}},
        RecycleCase{"down", ScrollDirection::Down, {{0, -10.5f, 1}, {0, -0.5f, 1}, {0.5f, 9.5f, 1}}, {0.5f, 19.5f, 0}},
        RecycleCase{"down, touching the edge", ScrollDirection::Down, {{0, -10, 1}, {0, 0, 1}}, {0, -10, 1}},
        // Pictures that left on the trailing side stay where they are.
        RecycleCase{"right, left behind on the left", ScrollDirection::Right, {{-8, 0, 1}, {2, 0, 1}}, {-8, 0, 1}}));

TEST_F(ScrollingBackgroundTest, StandsStillUntilTheRunStartsThenMovesBySpeedTimesTime) {
    auto& s = MakeStrip(ScrollDirection::Left, 6, {{0, 0, 0}, {10, 0, 0}});
    Step(30);
    EXPECT_EQ(At(s, 0), Vec3(0, 0, 0));
    // The scroller waits for this flag. The 30 frames after it make half a second, and at speed 6
    // that is 3 units to the left: 0 to -3 and 10 to 7.
    player->isDone = true;
    Step(30);
    EXPECT_NEAR(At(s, 0).x, -3, 1e-4);
    EXPECT_NEAR(At(s, 1).x, 7, 1e-4);
}

// Recycled before it moves, against a reference that has already moved this frame.
TEST_F(ScrollingBackgroundTest, ALaterPictureButtsAgainstAnEarlierOneThatMovedThisFrame) {
    // The second picture's right edge is at -7.9 + 5 = -2.9, past the view's left edge at -2.8125.
    // The first has already gone from 10 to 9, so the second is put at 19 and then moves to 18.
    // Measuring from the old 10, or moving before recycling, would give 19.
    auto& s = MakeStrip(ScrollDirection::Left, 60, {{10, 0, 0}, {-7.9f, 0, 0}});
    player->isDone = true;
    Step();
    EXPECT_NEAR(At(s, 0).x, 9, 1e-4);
    EXPECT_NEAR(At(s, 1).x, 9 + 10 - 1, 1e-4);
}

TEST_F(ScrollingBackgroundTest, BackgroundJumpsBackInTheFirstFrameBelowItsEnd) {
    platform::GameObject& o = world.CreateObject("Cloud");
    // The first frame ends at -19.5, still above Xend, so depth 2 is kept. The second would reach
    // -20.5, so x becomes Xstart exactly, without the overshoot of 0.5, and z becomes 0.
    o.transform.localPosition = {-18.5f, 3, 2};
    auto& b = o.AddComponent<Background>();
    b.speed = 60;  // one unit per frame
    b.Xend = -20;
    b.Xstart = 20;
    Step();
    EXPECT_NEAR(o.transform.position().x, -19.5f, 1e-4);
    EXPECT_FLOAT_EQ(o.transform.position().z, 2);
    Step();
    EXPECT_EQ(o.transform.position(), Vec3(20, 3, 0));
}

}  // namespace
}  // namespace scrolling_background_test
}  // namespace game::testing
