/*
 * Pins down when two box areas report a trigger entry, to whom and in which order. The tests place
 * boxes, run frames so that the physics step sees them, move or change something, run again and
 * compare the shared journal with the lines expected. Take empties the journal, so each check
 * covers just the frames since the one before. Many tests first run a frame with the boxes apart,
 * so that the later overlap is a change the step has to notice. Small helper components act from
 * inside OnTriggerEnter or Start to alter the world while a frame is under way.
 */
#include "physics_fixture.hpp"

#include "platform/physics/physics_world.hpp"

#include <tuple>

namespace platform {
namespace trigger_test {
namespace {

using testing::EntryLog;
using testing::PhysicsTest;

enum class Kind { None, Static, Kinematic, Dynamic };

// The enumerator's value is the index, so the names must stay in the order of Kind.
const char* KindName(Kind k) {
    static const char* names[] = {"None", "Static", "Kinematic", "Dynamic"};
    return names[static_cast<int>(k)];
}

// Kind::None leaves the object with its collider and no body at all. Gravity is switched off so
// that a dynamic body stays where it is placed; the pair test compares B's position exactly after
// 21 frames.
void GiveBody(GameObject& object, Kind kind) {
    if (kind == Kind::None) return;
    auto& body = object.AddComponent<Rigidbody2D>();
    body.gravityScale = 0;
    body.bodyType = kind == Kind::Static ? BodyType::Static : kind == Kind::Kinematic ? BodyType::Kinematic : BodyType::Dynamic;
}

// (kind of A, kind of B, A is a trigger, B is a trigger)
using PairParam = std::tuple<Kind, Kind, bool, bool>;

// Gives names such as "StaticTrigger_None"; they must be unique within the suite and hold only
// letters, digits and underscores.
std::string PairName(const ::testing::TestParamInfo<PairParam>& info) {
    auto [a, b, triggerA, triggerB] = info.param;
    return std::string(KindName(a)) + (triggerA ? "Trigger" : "") + "_" + KindName(b) + (triggerB ? "Trigger" : "");
}

class BodyPairTest : public PhysicsTest, public ::testing::WithParamInterface<PairParam> {};

TEST_P(BodyPairTest, AnyTriggerInThePairReportsOneEntryToBothObjectsTheTriggerFirst) {
    auto [kindA, kindB, triggerA, triggerB] = GetParam();
    GameObject& a = Box("A", {0, 0}, triggerA);
    GameObject& b = Box("B", {5, 0}, triggerB);
    GiveBody(a, kindA);
    GiveBody(b, kindB);
    Run(3);
    ASSERT_TRUE(Take().empty());

    // Unit boxes with centres 0.5 apart overlap by half their width; at 5 apart they were clear of
    // each other.
    Place(b, {0.5f, 0});
    Run(1);
    std::vector<std::string> expected;
    if (triggerA || triggerB) expected = {"A<-tagB", "B<-tagA"};
    // With two triggers A stays first; only when B is the sole trigger does its line come first.
    // The condition implies that expected holds two lines, so the swap has both to work on.
    if (triggerB && !triggerA) std::swap(expected[0], expected[1]);
    EXPECT_EQ(Take(), expected);
    Run(20);
    EXPECT_TRUE(Take().empty()) << "staying inside is not a new entry";
    EXPECT_EQ(b.transform.position(), Vec3(0.5f, 0, 0)) << "areas never push";
}

// 4 * 4 kinds and 2 * 2 trigger flags make 64 pairs, so each combination is also run with A and B
// exchanged.
INSTANTIATE_TEST_SUITE_P(AllPairs, BodyPairTest,
                         ::testing::Combine(::testing::Values(Kind::None, Kind::Static, Kind::Kinematic, Kind::Dynamic),
                                            ::testing::Values(Kind::None, Kind::Static, Kind::Kinematic, Kind::Dynamic),
                                            ::testing::Bool(), ::testing::Bool()),
                         PairName);

// One area at the origin and a unit box beside it; the rotation is in degrees.
struct ShapeCase {
    const char* name;
    Vec2 size;
    Vec2 offset;
    float scale;
    float rotation;
    Vec2 other;  // where a unit box stands
    bool touches;
};

class AreaShapeTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(AreaShapeTest, AreaFollowsSizeOffsetScaleAndRotationOfItsObject) {
    const ShapeCase& c = GetParam();
    GameObject& zone = Box("Zone", {0, 0}, true, c.size);
    ColliderOf(zone).offset = c.offset;
    zone.transform.localScale = {c.scale, c.scale, 1};
    zone.transform.localRotation = c.rotation;
    Box("Other", c.other, false);
    Run(2);
    // One meeting gives two lines, because both objects carry an EntryLog.
    EXPECT_EQ(Take().size(), c.touches ? 2u : 0u);
}

// The distances lie close to the limit. "Scaled" doubles the half width to 1, so with the other
// box's 0.5 they touch up to 1.5, and 1.4 is inside. "OffsetScaled" needs the offset scaled too:
// the centre moves to 2 and the right edge to 3, past the other box's left edge at 2.9.
INSTANTIATE_TEST_SUITE_P(Shapes, AreaShapeTest,
                         ::testing::Values(ShapeCase{"Overlapping", {1, 1}, {0, 0}, 1, 0, {0.95f, 0}, true},
                                           ShapeCase{"SmallGap", {1, 1}, {0, 0}, 1, 0, {1.01f, 0}, false},
                                           ShapeCase{"SmallGapAbove", {1, 1}, {0, 0}, 1, 0, {0, 1.01f}, false},
                                           ShapeCase{"Scaled", {1, 1}, {0, 0}, 2, 0, {1.4f, 0}, true},
                                           ShapeCase{"Offset", {1, 1}, {1, 0}, 1, 0, {1.9f, 0}, true},
                                           ShapeCase{"OffsetLeavesCentre", {1, 1}, {1, 0}, 1, 0, {-0.6f, 0}, false},
                                           ShapeCase{"OffsetScaled", {1, 1}, {1, 0}, 2, 0, {3.4f, 0}, true},
                                           ShapeCase{"RotatedReachesUp", {4, 0.2f}, {0, 0}, 1, 90, {0, 2.3f}, true},
                                           ShapeCase{"RotatedLeavesSide", {4, 0.2f}, {0, 0}, 1, 90, {1.5f, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ways to take a collider out of every contact and bring it back.
struct Toggle {
    const char* name;
    // Plain function pointers, so the lambdas given here cannot capture; they reach all they need
    // through the object.
    void (*off)(GameObject&);
    void (*on)(GameObject&);
};

class ColliderToggleTest : public PhysicsTest, public ::testing::WithParamInterface<Toggle> {};

TEST_P(ColliderToggleTest, OffTakesPartInNoContactAndBackOnWhileOverlappingIsANewEntry) {
    const Toggle& toggle = GetParam();
    GameObject& zone = Box("Zone", {0, 0}, true);
    GameObject& parent = world.CreateObject("Parent");
    GameObject& player = Box("Player", {0.2f, 0}, false);
    player.transform.SetParent(&parent.transform);
    Run(1);
    ASSERT_EQ(Take(), (std::vector<std::string>{"Zone<-tagPlayer", "Player<-tagZone"}));

    toggle.off(player);
    Run(50);
    // It spans x 0.55 to 0.75, while the player reaches 0.7 and the zone ends at 0.5, so a line in
    // the journal could come only from the player's collider being seen.
    GameObject& second = Box("Second", {0.65f, 0}, true, {0.2f, 0.2f});  // on the player only
    // Leaving and coming back would count as a new entry if the player still took part.
    Place(zone, {3, 0});
    Run(5);
    Place(zone, {0, 0});
    Run(5);
    EXPECT_TRUE(Take().empty()) << "an area that is off meets nobody, old or new";
    // Gone before the player returns, so that the zone is the only area left for it to meet.
    world.Destroy(second);
    Run(1);

    toggle.on(player);
    Run(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Zone<-tagPlayer", "Player<-tagZone"}));
    Run(10);
    EXPECT_TRUE(Take().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ColliderToggleTest,
    ::testing::Values(
        Toggle{"ColliderDisabled", [](GameObject& o) { o.GetComponent<BoxCollider2D>()->enabled = false; },
               [](GameObject& o) { o.GetComponent<BoxCollider2D>()->enabled = true; }},
        Toggle{"ObjectHidden", [](GameObject& o) { o.SetActive(false); }, [](GameObject& o) { o.SetActive(true); }},
        Toggle{"ParentHidden", [](GameObject& o) { o.transform.parent()->gameObject().SetActive(false); },
               [](GameObject& o) { o.transform.parent()->gameObject().SetActive(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DisabledReceiverComponentGetsNothingWhileTheOtherSideStillDoes) {
    Box("Zone", {0, 0}, true);
    GameObject& player = Box("Player", {3, 0}, false);
    // Only the log is off; the player's collider still takes part, so the zone has something to
    // report.
    player.GetComponent<EntryLog>()->enabled = false;
    Run(1);
    Place(player, {0, 0});
    Run(1);
    EXPECT_EQ(Take(), std::vector<std::string>{"Zone<-tagPlayer"});
}

// Turns the other collider off on its first entry, as a hit gives a moment of immunity.
class Immunity : public Component {
public:
    void OnTriggerEnter(Collider2D& other) override { other.enabled = false; }
};

// First ends at x 5.5 and Second starts at 5.55, so the two triggers never meet, while the player,
// spanning 5 to 6, overlaps both. Whichever trigger is told first switches the player's collider
// off, which must cancel the player's own line for that pair as well as the whole second pair. The
// test leaves open which pair comes first.
TEST_F(PhysicsTest, ColliderDisabledByAReceiverGetsNoFurtherEntriesOfThatStep) {
    GameObject& first = Box("First", {5, 0}, true);
    first.AddComponent<Immunity>();
    GameObject& second = Box("Second", {6.05f, 0}, true);
    second.AddComponent<Immunity>();
    GameObject& player = Box("Player", {0, 0}, false);
    Run(1);
    Place(player, {5.5f, 0});  // on both
    Run(1);
    auto got = Take();
    ASSERT_EQ(got.size(), 1u) << "one hit, then the player is out of every contact";
    EXPECT_TRUE(got[0] == "First<-tagPlayer" || got[0] == "Second<-tagPlayer") << got[0];
    EXPECT_FALSE(ColliderOf(player).enabled);
}

// Removes whatever enters.
class Remover : public Component {
public:
    // Destroys the object in the middle of the step's deliveries, while entries naming it may
    // still be waiting.
    void OnTriggerEnter(Collider2D& other) override { world().Destroy(other.gameObject()); }
};

TEST_F(PhysicsTest, ObjectRemovedByAnEarlierEntryOfTheSameStepGetsAndGivesNoMoreEntries) {
    Box("Left", {0, 0}, true).AddComponent<Remover>();
    Box("Right", {1.05f, 0}, true).AddComponent<Remover>();
    GameObject& shot = Box("Shot", {5, 5}, false);
    Run(1);
    Place(shot, {0.5f, 0});
    Run(1);
    auto got = Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0] == "Left<-tagShot" || got[0] == "Right<-tagShot") << got[0];
    EXPECT_EQ(world.Find("Shot"), nullptr);
    // Left and Right remain; the shot's collider must have left the physics world along with its
    // object.
    EXPECT_EQ(world.FindService<PhysicsWorld>()->ColliderCount(), 2u);
    Run(5);
    EXPECT_TRUE(Take().empty());
}

class RemoveSelfAtStart : public Component {
public:
    void Start() override { world().Destroy(gameObject()); }
};

// Doomed is created on top of the zone, so an entry would appear if a step still saw it after its
// Start.
TEST_F(PhysicsTest, ObjectRemovedEarlierInTheFrameMeetsNobody) {
    Box("Zone", {0, 0}, true);
    Box("Doomed", {0, 0}, false).AddComponent<RemoveSelfAtStart>();
    Run(3);
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, SecondStepOfAFrameNoLongerSeesAnObjectRemovedInTheFirst) {
    // A fast shot crosses a small zone in the first step of a 0.04 s frame and a second zone in the next.
    for (bool zoneRemoves : {false, true}) {
        SCOPED_TRACE(zoneRemoves ? "zone removes the shot" : "zone keeps the shot");
        GameObject& zone = Box("Zone", {0, 0}, true, {0.2f, 0.2f});
        if (zoneRemoves) zone.AddComponent<Remover>();
        GameObject& late = Box("Late", {0.35f, 0}, true, {0.2f, 0.2f});
        GameObject& shot = Box("Shot", {-0.55f, 0}, false, {0.2f, 0.2f});
        auto& body = shot.AddComponent<Rigidbody2D>();
        body.bodyType = BodyType::Kinematic;
        Run(1);
        ASSERT_TRUE(Take().empty());
        // Set only after the frame that checks the starting positions. At 20 * 0.02 = 0.4 a step
        // the shot goes from -0.55 to -0.15, touching the zone's edge at -0.1, then to 0.25, past
        // the zone and into Late, which starts at 0.25.
        body.velocity = {20, 0};
        world.Frame(2 * kStep);
        std::vector<std::string> expected{"Zone<-tagShot"};
        if (!zoneRemoves) expected = {"Zone<-tagShot", "Shot<-tagZone", "Late<-tagShot", "Shot<-tagLate"};
        EXPECT_EQ(Take(), expected);
        for (GameObject* o : {&zone, &late}) world.Destroy(*o);
        // A shot removed by the zone is already destroyed, and its reference must not be used
        // again.
        if (!zoneRemoves) world.Destroy(shot);
        // Lets the removals be carried out before the next pass creates objects of the same names.
        Run(1);
    }
}

TEST_F(PhysicsTest, IdleAreasStillReportAfterSecondsAndTeleportsReportEveryEntry) {
    Box("Zone", {0, 0}, true);
    GameObject& player = Box("Player", {4, 0}, false);
    Run(150);  // three seconds at rest: long enough for a body to fall asleep
    Place(player, {0, 0});
    Run(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Zone<-tagPlayer", "Player<-tagZone"}));

    int entries = 0;
    for (int i = 0; i < 250; ++i) {  // five seconds, in and out by transform every 0.1 s
        // Every fifth frame the player jumps: out at i = 0, in at 5, out at 10 and so on. Entries
        // fall on i % 10 == 5, which makes 25 of them and 50 journal lines.
        if (i % 5 == 0) Place(player, (i / 5) % 2 ? Vec2{0, 0} : Vec2{4, 0});
        if (i % 10 == 5) ++entries;
        Run(1);
    }
    EXPECT_EQ(Take().size(), 2u * static_cast<std::size_t>(entries));
}

TEST_F(PhysicsTest, TriggerFlagAndSizeChangedAtRunTimeTakeEffectNextStep) {
    GameObject& a = Box("A", {0, 0}, false);
    GameObject& b = Box("B", {1.4f, 0}, false);
    Run(2);
    // A now reaches x 1 and B starts at 0.9, so they overlap before either is a trigger.
    ColliderOf(a).size = {2, 1};
    Run(2);
    EXPECT_TRUE(Take().empty()) << "two plain areas never meet";
    // Becoming a trigger while already overlapping counts as an entry, and B is told first
    // although A was created first.
    ColliderOf(b).isTrigger = true;
    Run(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"B<-tagA", "A<-tagB"}));
    ColliderOf(a).size = {1, 1};
    // The step in between has to see the boxes apart; without it the size would be back before
    // anything noticed.
    Run(1);
    ColliderOf(a).size = {2, 1};
    Run(1);
    EXPECT_EQ(Take().size(), 2u) << "shrinking out and growing back in is a new entry";
}

TEST_F(PhysicsTest, CollidersOfOneObjectNeverMeetEachOther) {
    GameObject& a = Box("A", {0, 0}, true);
    // Both colliders sit on the same object, so a meeting would show up as "A<-tagA".
    a.AddComponent<BoxCollider2D>().isTrigger = true;
    Run(3);
    EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace trigger_test
}  // namespace platform
