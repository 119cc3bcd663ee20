/*
 * Checks which colliders may meet, from the layer matrix in JSON down to the contacts reported in
 * a step. The first tests build CollisionLayers directly and look at lookups, pairs and load
 * errors. The next ones put a matrix into the world as a service, place boxes on named layers and
 * compare both the contact lines and the number of candidate pairs, since a pair ruled out by its
 * layers should not even be counted. The last ones go through config.json and scene text, where
 * the configuration has to be read before a scene that names its layers is built.
 */
#include "physics_fixture.hpp"

#include "platform/core/log.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/configuration.hpp"
#include "platform/data/registry.hpp"
#include "platform/data/scene_loader.hpp"
#include "platform/physics/collision_layers.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/register_physics.hpp"
#include "support/temp_folder.hpp"

#include <algorithm>
#include <fstream>

namespace platform {
namespace collision_layers_test {
namespace {

using testing::PhysicsTest;

nlohmann::json Matrix(const char* text) { return nlohmann::json::parse(text); }

// Characters meet everything, crowds meet characters but not one another, ghosts meet nobody.
constexpr const char* kCrowdMatrix = R"({
    "Default": ["Default", "Crowd"],
    "Crowd": ["Default"],
    "Ghosts": []})";

// Layers are looked up by name once and compared by index afterwards. A pair meets when both lists
// name each other, and a layer meets itself when its own list names it: Default does, Crowd does
// not. Ghosts has an empty list and is named in no other, so it meets nobody, itself included.
TEST(CollisionLayers, MatrixSaysWhichPairsMeetBothWays) {
    CollisionLayers layers(Matrix(kCrowdMatrix), "config.json", "/collisionLayers");
    int d = *layers.Find("Default"), crowd = *layers.Find("Crowd"), ghosts = *layers.Find("Ghosts");
    EXPECT_TRUE(layers.Meet(d, d));
    EXPECT_TRUE(layers.Meet(d, crowd) && layers.Meet(crowd, d));
    EXPECT_FALSE(layers.Meet(crowd, crowd));
    for (int other : {d, crowd, ghosts}) EXPECT_FALSE(layers.Meet(ghosts, other) || layers.Meet(other, ghosts));
    EXPECT_FALSE(layers.Find("default")) << "names are exact";

    CollisionLayers plain;
    ASSERT_EQ(plain.Count(), 1);
    EXPECT_TRUE(plain.Meet(0, 0)) << "without a matrix every collider is on Default, which meets itself";
}

// A matrix that must be refused, with the JSON path the error has to carry. The path leads to the
// innermost value at fault: "Crowds" is the second name in Crowd's list, hence
// /collisionLayers/Crowd/1. For a one-sided pair it is the list that lacks the name, so when Crowd
// lists Default but not the reverse, the error points at Default.
struct BadMatrix {
    const char* name;
    const char* json;
    const char* path;
    const char* problem;  // a fragment of the message
};

class BadMatrixTest : public ::testing::TestWithParam<BadMatrix> {};

TEST_P(BadMatrixTest, IsALoadErrorNamingTheFileAndTheJsonPath) {
    const BadMatrix& c = GetParam();
    try {
        CollisionLayers layers(Matrix(c.json), "config.json", "/collisionLayers");
        // FAIL() records the failure and returns from the test, so an accepted matrix does not go
        // on to the checks in the handler.
        FAIL() << "accepted";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file, "config.json");
        EXPECT_EQ(e.jsonPath, c.path);
        EXPECT_NE(e.problem.find(c.problem), std::string::npos) << e.problem;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadMatrixTest,
    ::testing::Values(
        BadMatrix{"NotAnObject", R"(["Default"])", "/collisionLayers", "expected an object"},
        BadMatrix{"NoDefault", R"({"Crowd": ["Crowd"]})", "/collisionLayers", "\"Default\""},
        BadMatrix{"ListIsNotAList", R"({"Default": "Default"})", "/collisionLayers/Default", "expected a list"},
        BadMatrix{"UnknownName", R"({"Default": ["Default"], "Crowd": ["Default", "Crowds"]})", "/collisionLayers/Crowd/1",
                  "got \"Crowds\""},
        BadMatrix{"NameIsNotAString", R"({"Default": [3]})", "/collisionLayers/Default/0", "\"Default\""},
        BadMatrix{"OneSided", R"({"Default": ["Default"], "Crowd": ["Default"]})", "/collisionLayers/Default",
                  "expected \"Crowd\" in this list"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CollisionLayers, MoreThanThirtyTwoLayersAreRefused) {
    // The inner braces hold a string and a value, which nlohmann::json reads as a key and its
    // value, so this is an object with the key "Default" and not an array.
    nlohmann::json matrix = {{"Default", nlohmann::json::array()}};
    // Default is there already, so kMaxLayers more names make one too many; erasing L0 below lands
    // exactly on the limit, which is still accepted.
    for (int i = 0; i < CollisionLayers::kMaxLayers; ++i) matrix[std::string("L").append(std::to_string(i))] = nlohmann::json::array();
    EXPECT_THROW(CollisionLayers(matrix, "config.json", "/collisionLayers"), LoadError);
    matrix.erase("L0");
    EXPECT_EQ(CollisionLayers(matrix, "config.json", "/collisionLayers").Count(), CollisionLayers::kMaxLayers);
}

class LayeredPhysicsTest : public PhysicsTest {
protected:
    // The matrix is in the world before a test makes its first box. Boxes that do not go through
    // OnLayer stay on Default.
    LayeredPhysicsTest() { world.AddService<CollisionLayers>(Matrix(kCrowdMatrix), "config.json", "/collisionLayers"); }

    // Sets the layer by name and returns the same object, so that it can be wrapped around a Box
    // call. The name is not checked here; an unknown one shows up when the world steps.
    GameObject& OnLayer(GameObject& object, const char* layer) {
        ColliderOf(object).layer = layer;
        return object;
    }
    // Counts the pairs looked at in the latest step, not a running total. The service pointer is
    // used unchecked, so the world must already have its PhysicsWorld.
    std::size_t Candidates() { return world.FindService<PhysicsWorld>()->CandidateCount(); }
};

TEST_F(LayeredPhysicsTest, ACrowdOnALayerThatDoesNotMeetItselfIsNeverPairedYetMeetsOthers) {
    // Forty triggers on top of one another, as obstacles bunch up at random heights.
    for (int i = 0; i < 40; ++i) OnLayer(Box(std::string("C").append(std::to_string(i)), {0.01f * static_cast<float>(i), 0}, true), "Crowd");
    Run(3);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Candidates(), 0u) << "pairs within the crowd are not even looked for";

    Box("Player", {0.2f, 0}, false);
    OnLayer(Box("Ghost", {0.2f, 0}, true), "Ghosts");
    Run(1);
    std::vector<std::string> got = Take();
    EXPECT_EQ(got.size(), 80u) << "each crowd member and the player, both ways; the ghost meets nobody";
    EXPECT_EQ(std::count(got.begin(), got.end(), "Player<-tagC0"), 1);
    EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const std::string& s) { return s.find("Ghost") != std::string::npos; }), 0);
    EXPECT_EQ(Candidates(), 40u) << "only the player's pairs were tested";
    Run(5);
    EXPECT_TRUE(Take().empty()) << "staying inside is not a new entry";
}

TEST_F(LayeredPhysicsTest, TheSameCrowdOnDefaultPairsWithinItselfAsBefore) {
    for (int i = 0; i < 3; ++i) Box(std::string("C").append(std::to_string(i)), {0.1f * static_cast<float>(i), 0}, true);
    Run(1);
    EXPECT_EQ(Take().size(), 6u) << "three overlapping triggers: three pairs, both ways";
    EXPECT_EQ(Candidates(), 3u);
}

// A crowd that meets itself is first scanned, then, once that many look into it, followed by a tree:
// both find the same pairs. 12 x 12 unit triggers 0.9 apart each overlap their 8 neighbours.
TEST_F(LayeredPhysicsTest, ALargeCrowdThatMeetsItselfFindsEveryPairAndNoOther) {
    constexpr int kSide = 12;
    std::vector<GameObject*> grid;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            grid.push_back(&Box("G", {0.9f * static_cast<float>(x), 0.9f * static_cast<float>(y)}, true));
    // Side neighbours, 2 * 12 * 11 = 264, plus diagonal ones, 2 * 11 * 11 = 242, make 506 pairs.
    // Boxes two places apart are 1.8 from centre to centre and do not touch.
    constexpr std::size_t kPairs = 2 * kSide * (kSide - 1) + 2 * (kSide - 1) * (kSide - 1);
    Run(1);
    EXPECT_EQ(Take().size(), 2 * kPairs);
    EXPECT_EQ(Candidates(), kPairs);
    Run(3);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Candidates(), kPairs);

    // Every box moves on together: still the same pairs, none new.
    for (GameObject* g : grid) Place(*g, Vec2{g->transform.position().x + 7.5f, g->transform.position().y - 3});
    Run(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Candidates(), kPairs);

    // One in the middle leaves and comes back: its 8 pairs enter again.
    GameObject& middle = *grid[5 * kSide + 5];
    // A copy, taken before the box is placed elsewhere, so that it can be put back exactly where
    // it was.
    const Vec3 at = middle.transform.position();
    Place(middle, {100, 100});
    // The step in between is what ends the 8 contacts. Without it the box would be back before the
    // world looked, and nothing would count as new.
    Run(1);
    Place(middle, {at.x, at.y});
    Run(1);
    EXPECT_EQ(Take().size(), 16u);
}

TEST_F(LayeredPhysicsTest, ALayerChangedAtRunTimeTakesEffectNextStepAndMeetingAgainIsANewEntry) {
    GameObject& a = OnLayer(Box("A", {0, 0}, true), "Crowd");
    GameObject& b = OnLayer(Box("B", {0.5f, 0}, true), "Crowd");
    Run(2);
    EXPECT_TRUE(Take().empty());
    OnLayer(b, "Default");
    Run(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A<-tagB", "B<-tagA"}));
    // The boxes never move in this test: the change of layer alone ends the contact, silently, and
    // the change back starts it again.
    OnLayer(a, "Ghosts");
    Run(2);
    EXPECT_TRUE(Take().empty());
    OnLayer(a, "Crowd");
    Run(1);
    EXPECT_EQ(Take().size(), 2u);
}

TEST_F(LayeredPhysicsTest, AnUnknownLayerSetByCodeMeetsNothingAndIsLoggedOnce) {
    std::vector<std::string> lines;
    int sink = Log::AddSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    Box("Zone", {0, 0}, true);
    GameObject& lost = OnLayer(Box("Lost", {0.2f, 0}, false), "Nowhere");
    Run(3);
    // The sink writes into a local vector, so it is removed before the ASSERT below, which can
    // leave the test early.
    Log::RemoveSink(sink);
    EXPECT_TRUE(Take().empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"Nowhere\""), std::string::npos) << lines[0];
    OnLayer(lost, "Default");
    Run(1);
    EXPECT_EQ(Take().size(), 2u);
}

// Scene and template files name the layer; the world's layers come from the assets' config.json.
class LayerFromFilesTest : public PhysicsTest {
protected:
    LayerFromFilesTest() {
        RegisterPhysics(registry);
        world.types = &registry;
    }

    // The file, read as a world's build reads it, and the layers made from it.
    void WriteConfig(const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the configuration is read.
        std::ofstream(folder.File("config.json")) << text;
        assets = &world.AddService<Assets>(world, folder.Path(), &registry);
        const CollisionLayers* layers = Configuration::Load(world, *assets, registry.Sections()).Find<CollisionLayers>();
        world.AddService<CollisionLayers>(layers ? *layers : CollisionLayers());
    }
    // Needs WriteConfig first, because assets is null until then. The file name is just the label
    // that load errors carry; the text comes from the argument. The caller owns the returned
    // objects, with the root at index 0.
    std::vector<std::unique_ptr<GameObject>> Build(const char* text) {
        return SceneLoader(world, *assets, registry).BuildTree(nlohmann::json::parse(text), "scenes/test.json");
    }

    testsupport::TempFolder folder{"swerve-layers"};
    Registry registry;
    Assets* assets = nullptr;
};

TEST_F(LayerFromFilesTest, ALayerNamedInAFileIsReadAndOneAbsentIsDefault) {
    WriteConfig(R"({"collisionLayers": {"Default": ["Default", "Crowd"], "Crowd": ["Default"]}})");
    auto crowd = Build(R"({"name": "C", "components": [{"type": "BoxCollider2D", "isTrigger": true, "layer": "Crowd"}]})");
    auto plain = Build(R"({"name": "P", "components": [{"type": "BoxCollider2D"}]})");
    EXPECT_EQ(crowd[0]->GetComponent<BoxCollider2D>()->layer.name, "Crowd");
    EXPECT_EQ(plain[0]->GetComponent<BoxCollider2D>()->layer.name, "Default");
    EXPECT_EQ(CollisionLayers::Of(world).Count(), 2);
}

TEST_F(LayerFromFilesTest, AnUnknownLayerNameIsALoadErrorNamingFileAndPathAndTheLayers) {
    WriteConfig(R"({"collisionLayers": {"Default": ["Default", "Crowd"], "Crowd": ["Default"]}})");
    try {
        // The first collider is valid and names no layer, so the error has to carry index 1, not
        // merely point at the component list.
        Build(R"({"name": "C", "components": [{"type": "BoxCollider2D", "size": [1, 1]}, {"type": "BoxCollider2D", "layer": "Crwod"}]})");
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file, "scenes/test.json");
        EXPECT_EQ(e.jsonPath, "/components/1/layer");
        EXPECT_NE(e.problem.find(R"("Crowd", "Default")"), std::string::npos) << e.problem;
        EXPECT_NE(e.problem.find("\"Crwod\""), std::string::npos) << e.problem;
    }
}

TEST_F(LayerFromFilesTest, ABadMatrixInConfigIsALoadErrorWhenTheConfigurationIsRead) {
    try {
        // Default names Crowd but Crowd's list is empty, so the error points at Crowd. No scene is
        // built here: the error has to come from reading the configuration.
        WriteConfig(R"({"collisionLayers": {"Default": ["Crowd"], "Crowd": []}})");
        FAIL() << "read";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file, "config.json");
        EXPECT_EQ(e.jsonPath, "/collisionLayers/Crowd");
    }
}

}  // namespace
}  // namespace collision_layers_test
}  // namespace platform
