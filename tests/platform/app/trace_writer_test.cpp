/*
 * Builds small worlds by hand and checks the JSON that TraceWriter makes of them, both as a value
 * from Snapshot and as lines in a file. The fixture ties one registry to one world and loads an
 * empty scene, so a test sees just the objects it creates. A test then adds objects, runs frames
 * to move the frame count and time, takes a snapshot and compares paths, components and key order.
 * Objects are looked up by path through Entry, since a path such as "Player/Trail" names the
 * object together with its parents.
 */
#include "platform/app/trace_writer.hpp"

#include "platform/core/world.hpp"
#include "platform/data/registry.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace platform {
namespace trace_writer_test {
namespace {

using Json = nlohmann::ordered_json;
using Unordered = nlohmann::json;

struct Probe : Component {
    // 0.2 has no exact float form: widened to double it reads 0.20000000298023224, so this default
    // shows whether the writer shortens floats.
    float speed = 0.2f;
    Ref<GameObject> target;
    int health = 3;
    bool isDead = false;
    // Two values go in through Field and two through State; the snapshot is expected to hold both
    // kinds side by side under the component's name.
    static void Describe(TypeBuilder<Probe>& t) {
        t.Field("speed", &Probe::speed).Field("target", &Probe::target);
        t.State("health", &Probe::health).State("isDead", &Probe::isDead);
    }
};

// Registered but without any fields, so its entry is an empty object rather than a missing one.
struct Marker : Component {
    static void Describe(TypeBuilder<Marker>&) {}
};

// Not added to the registry, so a snapshot leaves it out even when an object carries it.
struct Unlisted : Component {};

class TraceWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry.Add<Probe>("Probe");
        registry.Add<Marker>("Marker");
        world.types = &registry;
        // The scene's builder returns no objects; the number 3 comes back as "scene" in the
        // snapshots.
        world.scenes.Register(3, "empty", [](World&, Scene&) { return std::vector<std::unique_ptr<GameObject>>{}; });
        world.scenes.LoadSceneNow(3);
    }

    // A copy of the object's entry, null when there is none (a missing key then fails an expectation
    // instead of stopping the test program).
    static Json Entry(const Json& snapshot, const std::string& path) {
        // value() falls back to an empty array when there is no "objects" key, so the loop then
        // runs zero times and null is returned.
        for (const Json& o : snapshot.value("objects", Json::array()))
            if (o.value("path", "") == path) return o;
        return nullptr;
    }

    // Declared before the world, which holds a pointer to it: members are destroyed in reverse
    // order, so the registry outlives the world.
    Registry registry;
    World world;
};

TEST_F(TraceWriterTest, ListsObjectsDepthFirstWithRegisteredFields) {
    GameObject& player = world.CreateObject("Player");
    player.tag = "Player";
    player.transform.localPosition = {2, 3, 0};
    GameObject& trail = world.CreateObject("Trail");
    trail.transform.SetParent(&player.transform, false);
    trail.transform.localPosition = {1, 0, 0};
    GameObject& later = world.CreateObject("Later");
    later.SetActive(false);
    // Tip is created after Later but hangs below Trail, so it is listed before Later; this tells a
    // depth-first walk from plain order of creation.
    GameObject& tip = world.CreateObject("Tip");
    tip.transform.SetParent(&trail.transform, false);

    auto& first = player.AddComponent<Probe>();
    first.target = &tip;
    // A second component of the same type gets the key "Probe#2"; its health of 1 and empty target
    // show that the two entries are not mixed up.
    auto& second = player.AddComponent<Probe>();
    second.health = 1;
    player.AddComponent<Unlisted>();
    player.AddComponent<Marker>();
    // Two frames of 0.05 s give the frame count 2 and the time 0.1 expected below.
    world.Frame(0.05f);
    world.Frame(0.05f);

    Json snapshot = TraceWriter::Snapshot(world, registry);
    EXPECT_EQ(snapshot["frame"], 2);
    EXPECT_DOUBLE_EQ(snapshot["time"].get<double>(), 0.1);
    EXPECT_EQ(snapshot["scene"], 3);

    std::vector<std::string> paths;
    for (const Json& o : snapshot["objects"]) paths.push_back(o.value("path", ""));
    EXPECT_EQ(paths, (std::vector<std::string>{"Player", "Player/Trail", "Player/Trail/Tip", "Later"}));

    Json p = Entry(snapshot, "Player");
    EXPECT_EQ(p["name"], "Player");
    EXPECT_EQ(p["tag"], "Player");
    EXPECT_EQ(p["active"], true);
    // ordered_json compares objects with their keys in order; converting to plain json leaves the
    // order out and compares the content alone. Unlisted must be absent for the two to be equal.
    EXPECT_EQ(Unordered(p["components"]),
              Unordered::parse(R"({"Probe": {"speed": 0.2, "target": "Player/Trail/Tip", "health": 3, "isDead": false},
                              "Probe#2": {"speed": 0.2, "target": null, "health": 1, "isDead": false},
                              "Marker": {}})"));
    // The position is in world space: the local (1, 0, 0) plus the parent's (2, 3, 0) gives (3, 3,
    // 0).
    EXPECT_EQ(Entry(snapshot, "Player/Trail")["position"], Json::parse("[3, 3, 0]"));
    EXPECT_EQ(Entry(snapshot, "Later")["active"], false);
    // Floats read back as the float they were, not as 0.20000000298023224.
    EXPECT_NE(snapshot.dump().find("\"speed\":0.2,"), std::string::npos) << snapshot.dump();
    // The text itself is checked here because key order and number format are lost once values are
    // compared as JSON.
    EXPECT_TRUE(snapshot.dump().starts_with(R"({"frame":2,"time":0.1,"scene":3,"objects":[{"path":"Player","name":"Player",)"))
        << snapshot.dump();

    // Probe still refers to tip when it is destroyed; after the next frame the reference must be
    // written as null, with its key kept.
    world.Destroy(tip);
    world.Frame(0.05f);
    snapshot = TraceWriter::Snapshot(world, registry);
    EXPECT_TRUE(Entry(snapshot, "Player/Trail/Tip").is_null());
    // The key is checked first because operator[] on a mutable Json inserts a null for a missing
    // key, which would let the null check below pass without any "target".
    EXPECT_TRUE(Entry(snapshot, "Player")["components"]["Probe"].contains("target"));
    EXPECT_TRUE(Entry(snapshot, "Player")["components"]["Probe"]["target"].is_null());
}

// The paths in the first list select whole subtrees and those in the second single objects; an
// object is written if either list selects it, and two empty lists select everything. HUDs and
// PlayerShadow are there because their paths begin with the text of another path without lying
// below it.
TEST_F(TraceWriterTest, OnlyTheObjectsAtTheGivenPathsAreWrittenWithOrWithoutThoseBelowThem) {
    GameObject& canvas = world.CreateObject("Canvas");
    GameObject& hud = world.CreateObject("HUD");
    hud.transform.SetParent(&canvas.transform, false);
    GameObject& score = world.CreateObject("Score");
    score.transform.SetParent(&hud.transform, false);
    GameObject& huds = world.CreateObject("HUDs");
    huds.transform.SetParent(&canvas.transform, false);
    world.CreateObject("Player").AddComponent<Probe>();
    world.CreateObject("PlayerShadow");
    world.Frame(0.05f);

    struct Case {
        std::vector<std::string> only;   // with what lies below
        std::vector<std::string> alone;  // without
        std::vector<std::string> written;
    };
    // Results come in the order of the walk, not of the request: asking for Player and then Score
    // gives Score first. With "Canvas/HUD" as a subtree and "Canvas" alone, Canvas, HUD and Score
    // are written, while HUDs matches neither.
    const Case cases[] = {
        {{}, {}, {"Canvas", "Canvas/HUD", "Canvas/HUD/Score", "Canvas/HUDs", "Player", "PlayerShadow"}},
        {{"Canvas/HUD"}, {}, {"Canvas/HUD", "Canvas/HUD/Score"}},
        {{"Player", "Canvas/HUD/Score"}, {}, {"Canvas/HUD/Score", "Player"}},
        {{"Nobody"}, {}, {}},
        {{}, {"Canvas/HUD"}, {"Canvas/HUD"}},
        {{}, {"Canvas", "Player"}, {"Canvas", "Player"}},
        {{}, {"Canvas/HUD/Score"}, {"Canvas/HUD/Score"}},
        {{"Canvas/HUD"}, {"Canvas"}, {"Canvas", "Canvas/HUD", "Canvas/HUD/Score"}},
        {{}, {"Canvas/HU", "Play"}, {}},
    };
    for (const Case& c : cases) {
        Json snapshot = TraceWriter::Snapshot(world, registry, c.only, c.alone);
        std::vector<std::string> paths;
        for (const Json& o : snapshot["objects"]) paths.push_back(o.value("path", ""));
        EXPECT_EQ(paths, c.written) << ::testing::PrintToString(c.only) << " " << ::testing::PrintToString(c.alone);
        EXPECT_EQ(snapshot["frame"], 1) << "every frame is still written";
    }
    // No frame runs between the two snapshots, so any difference would come from the filter.
    EXPECT_EQ(Entry(TraceWriter::Snapshot(world, registry, {}, {"Player"}), "Player")["components"],
              Entry(TraceWriter::Snapshot(world, registry), "Player")["components"])
        << "an object traced alone carries all of its state";
    EXPECT_EQ(Entry(TraceWriter::Snapshot(world, registry, {"Player"}), "Player")["components"],
              Entry(TraceWriter::Snapshot(world, registry), "Player")["components"])
        << "a written object carries all of its state";
}

TEST_F(TraceWriterTest, KeepsSurvivorsOfASceneLoad) {
    GameObject& manager = world.CreateObject("Manager");
    world.DontDestroyOnLoad(manager);
    world.CreateObject("Local");
    // The same empty scene is loaded again: Local goes with the old one, while Manager was marked
    // to stay and must still be found by the walk.
    world.scenes.LoadSceneNow(3);

    Json snapshot = TraceWriter::Snapshot(world, registry);
    ASSERT_EQ(snapshot["objects"].size(), 1u);
    EXPECT_EQ(snapshot["objects"][0]["path"], "Manager");
}

TEST_F(TraceWriterTest, WritesOneParsableLinePerCall) {
    testsupport::TempFolder folder;
    const std::filesystem::path file = folder.File("trace.jsonl");
    {
        // The inner block ends the writer before the file is read, so the check does not depend on
        // when lines are flushed.
        TraceWriter writer(registry, file.string());
        ASSERT_TRUE(writer.IsOpen());
        world.CreateObject("A");
        for (int i = 0; i < 3; ++i) {
            world.Frame(0.02f);
            writer.Write(world);
        }
    }
    std::ifstream in(file);
    std::vector<int> frames;
    // Each line is parsed by itself, so a snapshot spread over several lines would make parse
    // throw.
    for (std::string line; std::getline(in, line);) frames.push_back(Json::parse(line)["frame"]);
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3}));
    // A path in a missing folder still yields a writer object; the failure shows in IsOpen, not as
    // an exception.
    EXPECT_FALSE(TraceWriter(registry, "/no/such/folder/trace.jsonl").IsOpen());
}

}  // namespace
}  // namespace trace_writer_test
}  // namespace platform
