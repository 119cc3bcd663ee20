/*
 * Builds small worlds by hand, runs them frame by frame and checks what the obstacles do from
 * spawn to contact. The spawner tests wait for the countdown's `Unfreeze`, then note the frames in
 * which a new layout appears. The contact tests put an obstacle on the character, step the world
 * and read the outcome from health, score, the animator's trigger, the log and the objects left.
 * Marker templates give what they create a known name, by which the tests find it in the world.
 */
#include "gameplay/destroyer.hpp"
#include "gameplay/obstacle.hpp"
#include "gameplay/obstacle_spawn.hpp"
#include "gameplay/run_fixture.hpp"
#include "gameplay/spawner.hpp"
#include "platform/animation/animator.hpp"

#include <cmath>

namespace game::testing {
namespace obstacles_test {
namespace {

using platform::GameObject;
using platform::Vec3;

// An object marked destroyed does not count, even while the world still lists it.
int CountNamed(const platform::World& world, const std::string& name) {
    int n = 0;
    for (auto& o : world.Objects())
        if (o->name == name && !o->IsDestroyed()) ++n;
    return n;
}

// Frames of 1/64 s, a power of two, so that the spawn timer counts down without rounding and each gap
// can be predicted to the frame.
class SpawnerTest : public RunFixture {
protected:
    static constexpr float kFrame = 1.0f / 64.0f;
    Player* player = nullptr;
    Countdown* countdown = nullptr;
    Spawner* spawner = nullptr;

    // Leaves the countdown unfinished, so the frame run at the end takes nothing off the spawn
    // timer. A test releases the spawner itself with `Unfreeze`.
    void Build(float start, float decrease, float min) {
        player = &MakePlayer();
        countdown = &world.CreateObject("Countdown").AddComponent<Countdown>();
        GameObject& o = world.CreateObject("Spawner");
        o.transform.localPosition = {7, 1, 0};
        spawner = &o.AddComponent<Spawner>();
        spawner->startTimeBtwSpawns = start;
        spawner->timeDecrease = decrease;
        spawner->minTime = min;
        spawner->obstacleTemplate = {std::make_shared<MarkerTemplate>("Layout")};
        world.Frame(kFrame);
    }
    // The frames, counted from the one after `Unfreeze`, in which a layout appeared.
    std::vector<int> SpawnFrames(int frames) {
        std::vector<int> at;
        // Layouts already there are the baseline. Each count is then compared with the frame
        // before, so a frame adds one entry at most.
        int seen = CountNamed(world, "Layout");
        for (int i = 1; i <= frames; ++i) {
            world.Frame(kFrame);
            int now = CountNamed(world, "Layout");
            if (now > seen) at.push_back(i);
            seen = now;
        }
        return at;
    }
};

struct GapCase {
    float start, decrease, min;
    // Seconds from the end of the countdown to the first spawn, then between spawns.
    std::vector<float> gaps;
    friend void PrintTo(const GapCase& c, std::ostream* os) { *os << c.start << "/" << c.decrease << "/" << c.min; }
};

class SpawnGaps : public SpawnerTest, public ::testing::WithParamInterface<GapCase> {};

// An interval lasts its value rounded up to whole frames, plus the frame that spawns.
TEST_P(SpawnGaps, FollowTheShrinkingIntervalToTheFrame) {
    const GapCase& c = GetParam();
    Build(c.start, c.decrease, c.min);
    countdown->Unfreeze();
    // Twelve seconds are 768 frames, enough for the longest list: 11.5 s of gaps make 736 frames,
    // plus 8 that spawn, 744.
    std::vector<int> at = SpawnFrames(64 * 12);
    ASSERT_GE(at.size(), c.gaps.size());
    int previous = 0;
    for (std::size_t i = 0; i < c.gaps.size(); ++i) {
        // A gap of 1.7 s is 108.8 frames, so 109 to run down and 1 to spawn: 110. A gap of 2 s is
        // 128 + 1 = 129. The small amount taken off first keeps float error in a whole number from
        // adding a frame.
        int expected = static_cast<int>(std::ceil(c.gaps[i] * 64 - 1e-3f)) + 1;
        EXPECT_EQ(at[i] - previous, expected) << "gap " << i;
        previous = at[i];
    }
    Vec3 spawned;
    for (auto& o : world.Objects())
        if (o->name == "Layout") spawned = o->transform.position();
    EXPECT_EQ(spawned, Vec3(7, 1, 0));
}

// The first two gaps are equal because a spawn refills the timer before it shrinks the interval.
// The minimum is compared before the subtraction and does not clamp the result: with a step of
// 0.3, 1.1 is still above 1 and becomes 0.8, which then stays. With 0.25 the interval lands on 1
// and stops.
INSTANTIATE_TEST_SUITE_P(Intervals, SpawnGaps,
                         ::testing::Values(GapCase{2, 0.25f, 1, {2, 2, 1.75f, 1.5f, 1.25f, 1, 1, 1}},
                                           GapCase{2, 0.3f, 1, {2, 2, 1.7f, 1.4f, 1.1f, 0.8f, 0.8f}}));

TEST_F(SpawnerTest, WaitsForTheCountdownAndStopsAtDeath) {
    Build(1, 0.1f, 0.5f);
    for (int i = 0; i < 200; ++i) world.Frame(kFrame);
    EXPECT_FLOAT_EQ(spawner->timeBtwSpawns, 1);
    EXPECT_EQ(CountNamed(world, "Layout"), 0);

    countdown->Unfreeze();
    EXPECT_TRUE(player->isDone);  // released in the same call as the spawner
    // The first spawn falls in frame 65, so 66 frames hold exactly one and leave the refilled
    // timer at about 0.98. Death stops the spawning but not the timer: 200 more frames take off
    // 3.125, down to about -2.14.
    ASSERT_EQ(SpawnFrames(66).size(), 1u);
    player->isDead = true;
    float before = spawner->timeBtwSpawns;
    EXPECT_TRUE(SpawnFrames(200).empty());
    EXPECT_LT(spawner->timeBtwSpawns, 0);
    EXPECT_NEAR(spawner->timeBtwSpawns, before - 200 * kFrame, 1e-4);
}

// The animation calls the countdown's steps by name.
TEST_F(SpawnerTest, CountdownStepsByNameThenUnfreezeHidesTheText) {
    Build(1, 0.1f, 0.5f);
    platform::Text& text = MakeText("CountdownText");
    countdown->countdown = &text;
    const platform::ComponentType* type = countdown->Type();
    ASSERT_NE(type, nullptr);
    // The handlers are looked up by string at run time, so a renamed one is caught by the result
    // of `CallHandler`, not by the compiler.
    for (auto [handler, shows] : {std::pair{"Set3", "3"}, {"Set2", "2"}, {"Set1", "1"}, {"SetGo", "GO!"}}) {
        ASSERT_TRUE(type->CallHandler(*countdown, handler, {})) << handler;
        EXPECT_EQ(text.text, shows);
    }
    EXPECT_FALSE(countdown->isDone);
    ASSERT_TRUE(type->CallHandler(*countdown, "Unfreeze", {}));
    EXPECT_TRUE(countdown->isDone);
    EXPECT_TRUE(player->isDone);
    EXPECT_FALSE(text.gameObject().activeSelf());
    EXPECT_EQ(Countdown::instance.get(), countdown);
}

// The offset (0, 2), turned by the layout's 30 degrees and added to (5, 0), puts the point at
// about (4, 1.73). The obstacle takes that world position, but neither the rotation nor a parent.
TEST_F(RunFixture, ASpawnPointCreatesItsObstacleWhereItStandsAndADestroyerRemovesTheLayout) {
    GameObject& layout = world.CreateObject("Layout");
    layout.transform.localPosition = {5, 0, 0};
    layout.transform.localRotation = 30;
    layout.AddComponent<Destroyer>().lifetime = 0.5f;
    GameObject& point = world.CreateObject("Point");
    point.transform.SetParent(&layout.transform, false);
    point.transform.localPosition = {0, 2, 0};
    point.AddComponent<ObstacleSpawn>().obstacle = std::make_shared<MarkerTemplate>("Rock");
    Vec3 pointAt = point.transform.position();
    Step();
    GameObject* rock = nullptr;
    for (auto& o : world.Objects())
        if (o->name == "Rock") rock = o.get();
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->transform.position(), pointAt);
    EXPECT_FLOAT_EQ(rock->transform.rotation(), 0);
    EXPECT_EQ(rock->transform.parent(), nullptr);
    // With the first step these are 26 frames of 1/60 s, 0.43 s, short of the lifetime of 0.5 s;
    // six more make 0.53 s.
    Step(25);
    EXPECT_EQ(CountNamed(world, "Layout"), 1);
    Step(6);
    EXPECT_EQ(CountNamed(world, "Layout"), 0);
    EXPECT_EQ(CountNamed(world, "Rock"), 1);  // a copy is not a child: it outlives its layout
}

class ObstacleTest : public RunFixture {
protected:
    Player* player = nullptr;
    Score* score = nullptr;
    platform::Animator* shake = nullptr;

    // No countdown exists in this world, so the character is released by hand. `shake` is the same
    // animator the character holds, kept for reading its trigger.
    ObstacleTest() {
        MakeEmptyCatalogue();
        player = &MakePlayer();
        player->camAnim = shake = &camera->gameObject().AddComponent<platform::Animator>();
        score = &world.CreateObject("Score").AddComponent<Score>();
        Step();
        player->isDone = true;
    }
    Obstacle& MakeObstacle(Vec3 at, float speed = 0) {
        GameObject& o = world.CreateObject("Obstacle");
        o.transform.localPosition = at;
        o.AddComponent<platform::BoxCollider2D>().isTrigger = true;
        auto& obstacle = o.AddComponent<Obstacle>();
        obstacle.speed = speed;
        obstacle.effect = std::make_shared<MarkerTemplate>("Burst");
        return obstacle;
    }
};

TEST_F(ObstacleTest, MovesAlongItsOwnNegativeXAxis) {
    Obstacle& straight = MakeObstacle({5, 3, 0}, 6);
    Obstacle& turned = MakeObstacle({5, -3, 0}, 6);
    turned.transform().localRotation = 90;
    // Half a second at 6 units per second is 3 units: x goes from 5 to 2, or, after a quarter
    // turn, y from -3 to -6.
    Step(30);
    EXPECT_NEAR(straight.transform().position().x, 2, 1e-4);
    EXPECT_NEAR(turned.transform().position().y, -6, 1e-4);
    EXPECT_NEAR(turned.transform().position().x, 5, 1e-4);
}

// A hit: one point, the shake, a vibration, the streak broken but not the multiplier, the hit
// reaction, the effect where the obstacle was and the obstacle gone.
TEST_F(ObstacleTest, AContactWithTheCharacterCostsAPointAndRemovesTheObstacle) {
    score->multiplier = 4;
    score->consecutiveScore = 17;
    platform::LogCapture log;
    // Beside the character but still touching it, so that the effect's position tells the
    // obstacle's place from the character's.
    Vec3 at = player->transform().position() + Vec3(0.3f, 0, 0);
    MakeObstacle(at);
    Step(2);
    EXPECT_EQ(player->health, 2);
    EXPECT_TRUE(shake->IsTriggerSet("shake"));
    EXPECT_TRUE(log.Contains("vibrate"));
    EXPECT_EQ(score->consecutiveScore, 0);
    EXPECT_EQ(score->multiplier, 4);
    EXPECT_FALSE(player->collider->enabled);  // the hit reaction has begun
    EXPECT_EQ(CountNamed(world, "Obstacle"), 0);
    ASSERT_EQ(CountNamed(world, "Burst"), 1);
    for (auto& o : world.Objects()) {
        if (o->name == "Burst") {
            EXPECT_EQ(o->transform.position(), at);
        }
    }
}

TEST_F(ObstacleTest, AnythingNotTaggedPlayerPassesUnaffected) {
    GameObject& other = world.CreateObject("Other");
    other.transform.localPosition = {3, 3, 0};
    other.AddComponent<platform::BoxCollider2D>();
    MakeObstacle({3, 3, 0});
    Step(3);
    EXPECT_EQ(CountNamed(world, "Obstacle"), 1);
    EXPECT_EQ(player->health, 3);
}

// "Hit" follows the music switch, not the effects switch.
TEST_F(ObstacleTest, TheHitSoundFollowsTheMusicSwitch) {
    struct Case {
        int musicOn, sfxOn, hitSounds;
    };
    auto& store = *world.FindService<platform::PreferenceStore>();
    for (Case c : {Case{0, 1, 0}, Case{1, 0, 1}, Case{1, 1, 1}, Case{0, 0, 0}}) {
        store.SetInt("musicOn", c.musicOn);
        store.SetInt("sfxOn", c.sfxOn);
        player->health = 3;
        // The hit of the case before began a reaction and turned the collider off. Without undoing
        // both, the next obstacle could go by without a contact.
        player->StopAllRoutines();
        player->collider->enabled = true;
        platform::LogCapture log;
        MakeObstacle(player->transform().position());
        Step(2);
        // A sound that is asked for but missing leaves this line in the log, so counting the lines
        // counts the requests.
        EXPECT_EQ(log.Count("Sound: Hit not found!"), c.hitSounds) << "music " << c.musicOn << " sfx " << c.sfxOn;
    }
}

// The last point: the run is over before the effect is made and the obstacle removed.
TEST_F(ObstacleTest, TheLastHitEndsTheRunWithinTheContact) {
    player->health = 1;
    platform::LogCapture log;
    MakeObstacle(player->transform().position());
    Step(2);
    EXPECT_TRUE(player->isDead);
    EXPECT_EQ(player->health, 0);
    // Reaching zero health does not cut the contact short: the effect and the removal still
    // follow.
    EXPECT_EQ(CountNamed(world, "Burst"), 1);
    EXPECT_EQ(CountNamed(world, "Obstacle"), 0);
    EXPECT_EQ(log.Count("Sound: Stage_BGM not found!"), 1);
}

}  // namespace
}  // namespace obstacles_test
}  // namespace game::testing
