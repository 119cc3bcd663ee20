/*
 * Drives the character through its two controls, the lane buttons and the finger, and checks where
 * it ends up. A button press sets a target one lane away, and the lane mover carries the character
 * there over the following frames until it arrives, a drag takes over or the character dies. The
 * clamp to the play field is tested on the same character, while the finger-following body has a
 * fixture of its own with no player in it.
 */
#include "gameplay/drag_finger_move.hpp"
#include "gameplay/lane_mover.hpp"
#include "gameplay/move_player.hpp"
#include "gameplay/run_fixture.hpp"
#include "platform/animation/animator.hpp"

namespace game::testing {
namespace player_input_test {
namespace {

using platform::GameObject;
using platform::Vec3;

int Puffs(const platform::World& world) {
    int n = 0;
    for (auto& o : world.Objects())
        if (o->name == "Puff") ++n;
    return n;
}

class PlayerInputTest : public RunFixture {
protected:
    Player* player = nullptr;
    MovePlayer* buttons = nullptr;
    platform::Animator* shake = nullptr;

    PlayerInputTest() {
        player = &MakePlayer({-2, 0, 0});
        player->increment = 1.5f;
        player->maxY = 3;
        player->minY = -3;
        player->speed = 6;
        player->moveEffect = std::make_shared<MarkerTemplate>("Puff");
        player->camAnim = shake = &camera->gameObject().AddComponent<platform::Animator>();
        buttons = &world.CreateObject("Controls").AddComponent<MovePlayer>();
        Step();
    }
    void PlaceAt(float y) { player->transform().SetPosition({-2, y, 0}); }
};

struct PressCase {
    const char* name;
    bool up;
    float y;
    bool acts;
    friend void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }
};

class ButtonBounds : public PlayerInputTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ButtonBounds, MoveOnlyWhileInsideMaxYAndMinY) {
    const PressCase& c = GetParam();
    PlaceAt(c.y);
    // A target no press from x = -2 could set, so finding it unchanged proves that a refused press
    // wrote nothing.
    player->targetPos = {9, 9};
    c.up ? buttons->MoveUP() : buttons->MoveDown();
    EXPECT_EQ(shake->IsTriggerSet("shake"), c.acts);
    EXPECT_EQ(Puffs(world), c.acts ? 1 : 0);
    if (c.acts) {
        EXPECT_EQ(player->targetPos, platform::Vec2(-2, c.y + (c.up ? 1.5f : -1.5f)));
    } else {
        EXPECT_EQ(player->targetPos, platform::Vec2(9, 9));
    }
}

// The bound is compared with where the character stands, not with where the press would take it:
// from 2.99 a press up still acts and asks for 4.49, beyond the maxY of 3. Standing exactly on a
// bound already refuses.
INSTANTIATE_TEST_SUITE_P(Edges, ButtonBounds,
                         ::testing::Values(PressCase{"up at maxY", true, 3, false},
                                           PressCase{"up just below maxY", true, 2.99f, true},
                                           PressCase{"down at minY", false, -3, false},
                                           PressCase{"down just above minY", false, -2.99f, true}));

TEST_F(PlayerInputTest, APressAfterDeathStillShakesAndLeavesAnEffect) {
    // At height 0 both bounds allow the press, so death is the one thing that could have silenced
    // it.
    player->isDead = true;
    buttons->MoveDown();
    EXPECT_TRUE(shake->IsTriggerSet("shake"));
    EXPECT_EQ(Puffs(world), 1);
}

class LaneTravel : public PlayerInputTest {
protected:
    LaneMover* mover = nullptr;

    LaneTravel() {
        mover = &player->gameObject().AddComponent<LaneMover>();
        Step();
        player->isDone = true;
    }
};

TEST_F(LaneTravel, CarriesTheCharacterToTheTargetAtItsSpeed) {
    buttons->MoveUP();
    // At 6 units per second a frame of 1/60 s covers 0.1, so six frames reach 0.6. The lane of 1.5
    // needs 15, and the 20 that follow are more than enough.
    Step(6);
    EXPECT_NEAR(player->transform().position().y, 6 * 6 * kDt, 1e-4);
    Step(20);
    EXPECT_FLOAT_EQ(player->transform().position().y, 1.5f);
    EXPECT_FALSE(mover->travelling);
    EXPECT_FLOAT_EQ(player->transform().position().x, -2);
}

TEST_F(LaneTravel, NeverLeavesThePlayField) {
    PlaceAt(5.5f);
    // Raised so that the press is accepted at 5.5 and asks for 7. The field ends at 6, so the trip
    // has to finish without ever reaching its target.
    player->maxY = 7;
    buttons->MoveUP();
    Step(60);
    EXPECT_FLOAT_EQ(player->transform().position().y, StayInside::kMaxY);
    EXPECT_FALSE(mover->travelling);
}

TEST_F(LaneTravel, ADragTakesOver) {
    buttons->MoveUP();
    Step(3);
    input->PointerDown(0, ScreenOf({0, 0, 0}));
    Step();
    input->PointerMove(0, ScreenOf({0, -1, 0}));
    Step();
    EXPECT_FALSE(mover->travelling);
    input->PointerUp(0, ScreenOf({0, -1, 0}));
    // Time enough to climb back to 1.5 if the trip resumed once the finger is up.
    Step(30);
    EXPECT_LT(player->transform().position().y, 0);  // where the drag left it, not the lane target
}

// Each press travels, also when it asks for the same target as one before it: here a drag brought the
// character back to where the first press started, and the second press asks for that press's target.
TEST_F(LaneTravel, APressForTheTargetOfAnEarlierOneStillTravels) {
    buttons->MoveUP();
    Step(3);
    input->PointerDown(0, ScreenOf({0, 0, 0}));
    Step();
    input->PointerMove(0, ScreenOf({0, -1, 0}));
    Step();
    input->PointerUp(0, ScreenOf({0, -1, 0}));
    Step();
    // Back at the starting height, the second press asks for 1.5 again. A mover that watched only
    // for a changed target would miss it, and `travelling` must be set by the press itself, before
    // any frame runs.
    PlaceAt(0);
    buttons->MoveUP();
    EXPECT_TRUE(mover->travelling);
    Step(30);
    EXPECT_FLOAT_EQ(player->transform().position().y, 1.5f);
}

TEST_F(LaneTravel, DeathEndsTheTrip) {
    buttons->MoveUP();
    Step(3);
    player->isDead = true;
    float y = player->transform().position().y;
    Step();
    EXPECT_FALSE(mover->travelling);
    EXPECT_FLOAT_EQ(player->transform().position().y, y);
}

TEST_F(LaneTravel, PressesBeforeTheCountdownEndsAreNotTravelledTo) {
    player->isDone = false;
    buttons->MoveUP();
    // The press is dropped, not kept for later: the ten frames after the release would otherwise
    // carry the character a whole unit.
    Step(10);
    player->isDone = true;
    Step(10);
    EXPECT_FLOAT_EQ(player->transform().position().y, 0);
}

TEST_F(PlayerInputTest, StayInsideClampsTheLivingCharacterOnly) {
    struct Case {
        Vec3 at;
        bool dead;
        Vec3 after;
    };
    // The field reaches from -2 to 2 across and from -6 to 6 in height. Both axes are clamped in
    // one frame, and z is left alone.
    for (Case c : {Case{{-2, 7, 0.5f}, false, {-2, 6, 0.5f}}, Case{{-3, -6.5f, 0}, false, {-2, -6, 0}},
                   Case{{2.5f, 0, 0}, false, {2, 0, 0}}, Case{{-2, 7, 0}, true, {-2, 7, 0}}}) {
        player->isDead = c.dead;
        player->transform().SetPosition(c.at);
        Step();
        EXPECT_EQ(player->transform().position(), c.after) << c.at.x << ", " << c.at.y << (c.dead ? " dead" : "");
    }
}

class DragFingerTest : public RunFixture {
protected:
    DragFingerMove* drag = nullptr;
    platform::Rigidbody2D* body = nullptr;

    DragFingerTest() {
        GameObject& o = world.CreateObject("Follower");
        o.transform.localPosition = {0.5f, 0, 0};
        body = &o.AddComponent<platform::Rigidbody2D>();
        body->bodyType = platform::BodyType::Kinematic;
        drag = &o.AddComponent<DragFingerMove>();
    }
};

// The pull is 10 units per second per unit of distance, towards the finger's height and x = 0; an
// ended touch stops the body, a cancelled one leaves it going.
TEST_F(DragFingerTest, PullsTheBodyTowardsTheFinger) {
    // The body stands at (0.5, 0): ten times (0 - 0.5) gives -5 and ten times (1 - 0) gives 10.
    // The finger's own x of 3 plays no part.
    input->PointerDown(0, ScreenOf({3, 1, 0}));
    Step();
    EXPECT_NEAR(body->velocity.x, -5, 1e-3);
    EXPECT_NEAR(body->velocity.y, 10, 1e-3);
    // Set to a known velocity that is not zero, so that the stop below has to come from the ended
    // touch.
    body->velocity = {-5, 10};
    input->PointerUp(0, ScreenOf({3, 1, 0}));
    Step();
    EXPECT_EQ(body->velocity, platform::Vec2(0, 0));

    body->velocity = {1, 2};
    Step(2);
    EXPECT_EQ(body->velocity, platform::Vec2(1, 2));  // no touch: unchanged
}

TEST_F(DragFingerTest, ACancelledTouchDoesNotStopTheBody) {
    input->PointerDown(0, ScreenOf({0, 2, 0}));
    Step();
    input->PointerCancel(0);
    Step();
    // Taken after the frame that handles the cancel, so it is the velocity the body has to keep
    // from then on.
    platform::Vec2 last = body->velocity;
    EXPECT_GT(last.y, 1);
    EXPECT_LT(last.x, 0);
    Step(3);
    EXPECT_EQ(body->velocity, last);
}

}  // namespace
}  // namespace player_input_test
}  // namespace game::testing
