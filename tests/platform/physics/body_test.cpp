/*
 * Checks how a Rigidbody2D moves its object from one 0.02 s step to the next, and how that motion
 * works with transforms, triggers and hidden objects. A test sets up a body, calls Run with a
 * number of steps, then compares positions, velocities or the contact lines the fixture has
 * gathered. Nothing moves between steps: the transform is where a step starts and where its result
 * is written, so whatever game code changes in between counts from the next step on.
 */
#include "physics_fixture.hpp"

#include "platform/physics/physics_world.hpp"

namespace platform {
namespace body_test {
namespace {

using testing::PhysicsTest;

struct MotionCase {
    const char* name;
    BodyType type;
    bool enabled;
    Vec2 position;  // after one second from (0, 0) with velocity (2, -1), gravity (0, -10), gravityScale 0.5
    Vec2 velocity;
};

class BodyMotionTest : public PhysicsTest, public ::testing::WithParamInterface<MotionCase> {};

// The four cases differ in which inputs count: gravity changes the Dynamic body alone, while
// Static and disabled bodies stay put yet keep the velocity they were given. The object starts at
// depth 3 so that a step writing all three coordinates back would show.
TEST_P(BodyMotionTest, VelocityAndGravityMoveTheBodyAndItsTransformFollows) {
    const MotionCase& c = GetParam();
    GameObject& ball = world.CreateObject("Ball");
    ball.transform.localPosition = {0, 0, 3};
    auto& body = ball.AddComponent<Rigidbody2D>();
    world.GetOrAddService<PhysicsWorld>().gravity = {0, -10};
    body.bodyType = c.type;
    body.enabled = c.enabled;
    body.velocity = {2, -1};
    body.gravityScale = 0.5f;
    Run(50);
    EXPECT_NEAR(ball.transform.position().x, c.position.x, 1e-4);
    EXPECT_NEAR(ball.transform.position().y, c.position.y, 1e-4);
    EXPECT_EQ(ball.transform.position().z, 3) << "depth is the object's own";
    EXPECT_NEAR(body.position().y, c.position.y, 1e-4);
    EXPECT_NEAR(body.velocity.x, c.velocity.x, 1e-4);
    EXPECT_NEAR(body.velocity.y, c.velocity.y, 1e-4);
}

// Dynamic, 50 steps of 0.02 s, velocity first: vy = -1 - 0.1 k; y = sum of 0.02 vy = -1 - 0.002 * 1275.
INSTANTIATE_TEST_SUITE_P(Types, BodyMotionTest,
                         ::testing::Values(MotionCase{"Dynamic", BodyType::Dynamic, true, {2, -3.55f}, {2, -6}},
                                           MotionCase{"Kinematic", BodyType::Kinematic, true, {2, -1}, {2, -1}},
                                           MotionCase{"Static", BodyType::Static, true, {0, 0}, {2, -1}},
                                           MotionCase{"Disabled", BodyType::Kinematic, false, {0, 0}, {2, -1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, BodyMovedByVelocityReportsInTheStepItArrives) {
    Box("Zone", {3.01f, 0}, true);  // reached once the ball's right edge passes 2.51
    GameObject& ball = Box("Ball", {0, 0}, false);
    auto& body = ball.AddComponent<Rigidbody2D>();
    body.bodyType = BodyType::Kinematic;
    body.velocity = {5, 0};
    int frames = 0;
    // The cap of 100 frames turns a contact that is never reported into a failed count instead of
    // an endless loop.
    while (journal.empty() && frames < 100) {
        Run(1);
        ++frames;
    }
    // The ball's right edge is at 0.5 + 0.1 k after k steps: 2.5 at step 20, 2.6 at step 21, which
    // is past the zone's left edge at 2.51.
    EXPECT_EQ(frames, 21) << "at step 20 the edges are still 0.01 apart";
    EXPECT_NEAR(ball.transform.position().x, 2.1f, 1e-4);
}

TEST_F(PhysicsTest, MovePositionPlacesTheBodyAtTheNextStepInsteadOfItsMotion) {
    for (BodyType type : {BodyType::Dynamic, BodyType::Kinematic, BodyType::Static}) {
        SCOPED_TRACE(static_cast<int>(type));
        GameObject& player = world.CreateObject("Player");
        player.transform.localPosition = {0, 0, 2};
        auto& body = player.AddComponent<Rigidbody2D>();
        body.bodyType = type;
        body.velocity = {1, 0};
        // A child area one unit to the right, landing on a zone there in the very step of the move.
        GameObject& hand = Box("Hand", {1, 0}, false, {0.2f, 0.2f});
        // The player is still at the origin here, so (1, 0) is the hand's place both in the world
        // and relative to its parent. Moving the player to (3, 4) therefore carries the hand to
        // (4, 4), onto the zone.
        hand.transform.SetParent(&player.transform);
        GameObject& zone = Box("Zone", {4, 4}, true, {0.2f, 0.2f});

        body.MovePosition({3, 4});
        EXPECT_EQ(body.position(), Vec2(0, 0)) << "nothing moves before the step";
        Run(1);
        EXPECT_EQ(body.position(), Vec2(3, 4));
        EXPECT_EQ(player.transform.position(), Vec3(3, 4, 2));
        // The step of the move leaves the velocity alone, gravity included, even for the Dynamic
        // body; the fall worked out below relies on that.
        EXPECT_EQ(body.velocity, Vec2(1, 0));
        EXPECT_EQ(Take(), (std::vector<std::string>{"Zone<-tagHand", "Hand<-tagZone"}));

        Run(1);
        Vec2 after = type == BodyType::Static ? Vec2{3, 4} : Vec2{3.02f, 4};
        // Gravity enters the velocity before the position, so the first step of falling already
        // moves the body by 9.81 * 0.02 * 0.02 = 0.0039.
        if (type == BodyType::Dynamic) after.y -= 9.81f * kStep * kStep;
        EXPECT_NEAR(body.position().x, after.x, 1e-5);
        EXPECT_NEAR(body.position().y, after.y, 1e-5) << "back to its own motion";
        // A zone left at (4, 4) would meet the next pass's hand as well and add lines to its
        // expected two.
        for (GameObject* o : {&player, &zone}) world.Destroy(*o);
        Run(1);
    }
}

TEST_F(PhysicsTest, BodyOnAHiddenObjectStaysAndMovesOnOnceShown) {
    GameObject& ball = world.CreateObject("Ball");
    auto& body = ball.AddComponent<Rigidbody2D>();
    body.bodyType = BodyType::Kinematic;
    body.velocity = {1, 0};
    ball.SetActive(false);
    Run(10);
    EXPECT_EQ(ball.transform.position(), Vec3(0, 0, 0));
    ball.SetActive(true);
    Run(10);
    // Ten shown steps give 10 * 0.02 = 0.2; the ten hidden ones are not made up for, which would
    // give 0.4.
    EXPECT_NEAR(ball.transform.position().x, 0.2f, 1e-5);
}

TEST_F(PhysicsTest, TransformMovedByGameCodeIsWhereTheNextStepStarts) {
    GameObject& ball = world.CreateObject("Ball");
    auto& body = ball.AddComponent<Rigidbody2D>();
    body.bodyType = BodyType::Kinematic;
    body.velocity = {0, 1};
    Run(5);
    ball.transform.localPosition = {7, 0, 0};  // a clamp, say
    Run(1);
    EXPECT_NEAR(ball.transform.position().x, 7, 1e-6);
    // Five steps had brought y to 0.1. The step starts from the transform's 0, not from a position
    // the body remembers, so y is 0.02 rather than 0.12.
    EXPECT_NEAR(ball.transform.position().y, 0.02f, 1e-6);
}

}  // namespace
}  // namespace body_test
}  // namespace platform
