/*
 * Drives a world through single frames and checks when objects and components are created,
 * started, updated, disabled and destroyed. Recorders append to a journal that lives in the test,
 * and the tests compare its lines, often clearing it first so that a comparison covers one stage.
 * Creation hooks run at once when an object is loaded, instantiated or shown, Start and Update
 * come with the next Frame call, and removals and LoadScene take effect as that frame ends.
 * Timers, lookups and scene replacement are checked through frame counts, Refs and Find.
 */
#include "platform/core/component.hpp"
#include "platform/core/object_template.hpp"
#include "platform/core/world.hpp"
#include "platform/data/registry.hpp"
#include "step_recorder.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace platform {
namespace world_test {
namespace {

using testing::StepRecorder;

// Keeps the journal's order. The dot is part of the match, so asking for Enable would not pick up
// a.OnEnable; the hook has to be given by its full name.
std::vector<std::string> Only(const std::vector<std::string>& journal, const std::string& hook) {
    std::vector<std::string> out;
    for (auto& line : journal)
        if (line.ends_with("." + hook)) out.push_back(line);
    return out;
}

// A line that is absent gives journal.size(), one past the last index. On the left of EXPECT_LT
// such a result fails against any other, and comparing with size() is how a test asks whether a
// line is there at all.
std::size_t IndexOf(const std::vector<std::string>& journal, const std::string& line) {
    auto it = std::find(journal.begin(), journal.end(), line);
    return it == journal.end() ? journal.size() : static_cast<std::size_t>(it - journal.begin());
}

// A template that builds a parent with one child, each with a recorder.
class PairTemplate : public ObjectTemplate {
public:
    explicit PairTemplate(std::vector<std::string>& journal) : journal(journal) {}
    std::vector<std::unique_ptr<GameObject>> Build(World& world) const override {
        std::vector<std::unique_ptr<GameObject>> built;
        built.push_back(std::make_unique<GameObject>(world, "Copy"));
        built.push_back(std::make_unique<GameObject>(world, "Child"));
        // Both objects sit on the heap, so this pointer to the parent's transform stays good when
        // the vector grows or is moved out to the caller.
        built[1]->transform.SetParent(&built[0]->transform, false);
        built[1]->transform.localPosition = {1, 0, 0};
        built[0]->AddComponent<StepRecorder>(journal, "copy");
        built[1]->AddComponent<StepRecorder>(journal, "child");
        return built;
    }
    const std::string& Path() const override { return path; }
    std::vector<std::string>& journal;
    std::string path = "templates/pair.json";
};

TEST(WorldTest, SceneCreationStepsAllRunBeforeAnyStartAndStartBeforeFirstUpdate) {
    std::vector<std::string> journal;  // outlives the world, whose end still writes to it
    World world;
    world.scenes.Register(0, "menu", [&](World& w, Scene&) {
        std::vector<std::unique_ptr<GameObject>> built;
        for (const char* name : {"a", "b", "c"}) {
            built.push_back(std::make_unique<GameObject>(w, name));
            built.back()->AddComponent<StepRecorder>(journal, name);
        }
        return built;
    });
    world.scenes.LoadSceneNow(0);
    EXPECT_EQ(Only(journal, "OnCreate"), (std::vector<std::string>{"a.OnCreate", "b.OnCreate", "c.OnCreate"}));
    EXPECT_TRUE(Only(journal, "Start").empty()) << "start steps wait for the first frame";

    world.Frame(0.02f);
    // The last object's line of one phase is set against the first object's line of the next, so
    // phases can't interleave. Stepping object by object, as in a.Start, a.Update, b.Start, would
    // put c.Start after a.Update and fail.
    EXPECT_LT(IndexOf(journal, "c.OnCreate"), IndexOf(journal, "a.Start"));
    EXPECT_LT(IndexOf(journal, "c.Start"), IndexOf(journal, "a.Update"));
    EXPECT_EQ(Only(journal, "Start").size(), 3u);
    world.Frame(0.02f);
    EXPECT_EQ(Only(journal, "Start").size(), 3u) << "start runs once";
    EXPECT_EQ(Only(journal, "Update").size(), 6u);
}

TEST(WorldTest, InstantiateRunsCreationStepsOfTheWholeCopyBeforeReturning) {
    std::vector<std::string> journal;  // outlives the world, whose end still writes to it
    World world;
    PairTemplate pair(journal);
    GameObject& copy = world.Instantiate(pair, {5, 2, 0});
    // No frame has run yet, so these four lines come from Instantiate itself; each object is
    // created and enabled before the next one is touched, parent first.
    EXPECT_EQ(journal, (std::vector<std::string>{"copy.OnCreate", "copy.OnEnable", "child.OnCreate", "child.OnEnable"}));
    EXPECT_EQ(copy.transform.position(), Vec3(5, 2, 0));
    EXPECT_EQ(copy.transform.GetChild(0)->position(), Vec3(6, 2, 0));
    world.Frame(0.02f);
    EXPECT_EQ(Only(journal, "Start").size(), 2u);
}

TEST(WorldTest, HiddenObjectsGetNoStepsUntilShown) {
    std::vector<std::string> journal;  // outlives the world, whose end still writes to it
    World world;
    world.scenes.Register(0, "s", [&](World& w, Scene&) {
        std::vector<std::unique_ptr<GameObject>> built;
        built.push_back(std::make_unique<GameObject>(w, "parent"));
        built.push_back(std::make_unique<GameObject>(w, "kid"));
        built[1]->transform.SetParent(&built[0]->transform);
        built[0]->SetActive(false);
        built[1]->AddComponent<StepRecorder>(journal, "kid");
        return built;
    });
    world.scenes.LoadSceneNow(0);
    for (int i = 0; i < 3; ++i) world.Frame(0.02f);
    EXPECT_TRUE(journal.empty()) << "a child of a hidden parent is hidden in the hierarchy";
    EXPECT_EQ(world.Find("kid"), nullptr) << "find sees shown objects only";

    GameObject* parent = world.RootObjects().front();
    parent->SetActive(true);
    // Showing the parent runs the kid's held-back hooks inside SetActive, before any frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"kid.OnCreate", "kid.OnEnable"}));
    world.Frame(0.02f);
    EXPECT_EQ(journal.back(), "kid.Update");
    // Indexes 0 and 1 are OnCreate and OnEnable, so Start is the first thing the frame does to the
    // kid, ahead of the Update at the end of the journal.
    EXPECT_EQ(IndexOf(journal, "kid.Start"), 2u);

    journal.clear();
    parent->SetActive(false);
    world.Frame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"kid.OnDisable"}));
    parent->SetActive(true);
    EXPECT_EQ(journal.back(), "kid.OnEnable") << "no second creation step";
}

TEST(WorldTest, DestroyIsDeferredToTheEndOfTheFrameAndStopsHooksAtOnce) {
    std::vector<std::string> journal;  // outlives the world, whose end still writes to it
    World world;
    GameObject& a = world.CreateObject("a");
    a.AddComponent<StepRecorder>(journal, "a");
    Ref<GameObject> ref(&a);
    world.Frame(0.02f);
    journal.clear();

    world.Destroy(a);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    // Between Destroy and the end of the frame the object is in two states at once: a Ref still
    // reaches it, while a lookup by name already skips it.
    EXPECT_EQ(world.Find("a"), nullptr);
    world.Frame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"})) << "no Update after Destroy";
    EXPECT_FALSE(ref);
}

TEST(WorldTest, DestroyAfterADelayCountsScaledTime) {
    World world;
    GameObject& a = world.CreateObject("a");
    Ref<GameObject> ref(&a);
    world.Destroy(a, 1.0f);
    // Changed after the Destroy call, so the delay has to run on the game clock as it advances.
    // Turned into frame time at the call, one second would be over after 50 frames, well before
    // the check at 80.
    world.time.timeScale = 0.5f;
    for (int i = 0; i < 80; ++i) world.Frame(0.02f);  // 1.6 s of frame time, 0.8 s of game time
    EXPECT_TRUE(ref) << "time scale halves the clock";
    for (int i = 0; i < 21; ++i) world.Frame(0.02f);  // 1.01 s of game time
    EXPECT_FALSE(ref);
}

// 0.02f is a little below 0.02, so fifty frames of it sum to just under one second: every kind of timer
// due at one second must still come due in the fiftieth frame, not the fifty-first.
class Alarm : public Component {
public:
    std::vector<std::string> rang;
    static void Describe(TypeBuilder<Alarm>& t) { t.Handler("Ring", &Alarm::Ring); }
    // frameCount already includes the running frame, so a ring during the fiftieth Frame call
    // reads 50.
    void Ring() { rang.push_back("call at " + std::to_string(world().time.frameCount)); }
    // The coroutine keeps its own copy of seconds, but reaches rang through this, so the component
    // must still exist whenever the routine resumes.
    Routine Wait(float seconds) {
        co_await WaitSeconds(seconds);
        rang.push_back("routine at " + std::to_string(world().time.frameCount));
    }
};

TEST(WorldTest, RoutinesDelayedCallsAndTimedRemovalsShareOneToleranceForFrameTimeDrift) {
    Registry registry;
    registry.Add<Alarm>("Alarm");
    World world;
    // Invoke gets its method as the string Ring, which Describe ties to Alarm::Ring; the registry
    // is how the world reaches that description. Declared before the world, it is destroyed after
    // it.
    world.types = &registry;
    Alarm& alarm = world.CreateObject("alarm").AddComponent<Alarm>();
    Ref<GameObject> doomed(&world.CreateObject("doomed"));
    alarm.StartRoutine(alarm.Wait(1.0f));
    alarm.Invoke("Ring", 1.0f);
    world.Destroy(*doomed, 1.0f);
    // After 49 frames the clock stands near 0.98, a full frame short, so nothing may ring. The
    // fiftieth brings it to about 0.99999998, and the tolerance has to cover that last 0.00000002
    // without reaching back to frame 49.
    for (int i = 0; i < 49; ++i) world.Frame(0.02f);
    EXPECT_TRUE(alarm.rang.empty());
    EXPECT_TRUE(doomed);
    world.Frame(0.02f);
    EXPECT_EQ(alarm.rang, (std::vector<std::string>{"routine at 50", "call at 50"})) << "routines run before calls";
    EXPECT_FALSE(doomed);
}

TEST(WorldTest, RefExpiresWithItsTargetAndAfterTheWorldIsGone) {
    Ref<GameObject> object;
    Ref<StepRecorder> component;
    std::vector<std::string> journal;
    {
        World world;
        GameObject& a = world.CreateObject("a");
        object = &a;
        component = &a.AddComponent<StepRecorder>(journal, "a");
        EXPECT_EQ(component->label, "a");
    }
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_EQ(component.get(), nullptr);
    EXPECT_EQ(journal.back(), "a.OnDestroy") << "the world's end destroys its objects";
}

TEST(WorldTest, SingleLoadReplacesTheSceneKeepsSurvivorsAndNotifiesOnce) {
    std::vector<std::string> journal;  // outlives the world, whose end still writes to it
    World world;
    auto scene = [&](const char* name) {
        // name is copied because it is a parameter of the outer lambda, gone by the time the scene
        // is built; journal lives as long as the test and can stay a reference.
        return [&, name](World& w, Scene&) {
            std::vector<std::unique_ptr<GameObject>> built;
            built.push_back(std::make_unique<GameObject>(w, name));
            built.back()->AddComponent<StepRecorder>(journal, name);
            return built;
        };
    };
    world.scenes.Register(0, "menu", scene("menuObject"));
    world.scenes.Register(1, "stage", scene("stageObject"));
    world.scenes.LoadSceneNow(0);
    GameObject& keeper = world.CreateObject("keeper");
    world.DontDestroyOnLoad(keeper);
    Ref<GameObject> menuObject(world.Find("menuObject"));
    std::vector<int> notices;
    world.scenes.SubscribeLoaded(keeper.AddComponent<StepRecorder>(journal, "keeper"),
                                 [&](Scene& s, LoadSceneMode) { notices.push_back(s.BuildIndex()); });

    world.scenes.LoadScene(1);
    // Asking twice in one frame must give one load: notices ends up as exactly {1}, where a second
    // load would add another 1.
    world.scenes.LoadScene(1);
    EXPECT_EQ(world.scenes.ActiveBuildIndex(), 0) << "the load waits for the end of the frame";
    world.Frame(0.02f);
    EXPECT_EQ(world.scenes.ActiveBuildIndex(), 1);
    EXPECT_EQ(notices, std::vector<int>{1});
    EXPECT_FALSE(menuObject);
    EXPECT_NE(world.Find("keeper"), nullptr);
    EXPECT_NE(world.Find("stageObject"), nullptr);
    // The old scene's object is destroyed before the new one gets its OnCreate, so the hooks of
    // the two scenes don't overlap.
    EXPECT_LT(IndexOf(journal, "menuObject.OnDestroy"), IndexOf(journal, "stageObject.OnCreate"));
    EXPECT_EQ(IndexOf(journal, "stageObject.Start"), journal.size()) << "new scene starts at the next frame";
    world.Frame(0.02f);
    EXPECT_NE(IndexOf(journal, "stageObject.Start"), journal.size());
    world.Frame(0.02f);
    EXPECT_EQ(notices.size(), 1u);
}

TEST(WorldTest, AFailingSceneBuildLeavesTheRunningSceneAlone) {
    World world;
    world.scenes.Register(0, "ok", [](World& w, Scene&) {
        std::vector<std::unique_ptr<GameObject>> built;
        built.push_back(std::make_unique<GameObject>(w, "kept"));
        return built;
    });
    // The return type is spelled out because the body only throws and would otherwise be deduced
    // as void.
    world.scenes.Register(1, "broken", [](World&, Scene&) -> std::vector<std::unique_ptr<GameObject>> {
        throw std::runtime_error("bad scene");
    });
    world.scenes.LoadSceneNow(0);
    // The exception reaches the caller with the old scene intact, so building the new objects has
    // to come before anything of the running scene is taken down.
    EXPECT_THROW(world.scenes.LoadSceneNow(1), std::runtime_error);
    EXPECT_EQ(world.scenes.ActiveBuildIndex(), 0);
    EXPECT_NE(world.Find("kept"), nullptr);
}

TEST(WorldTest, FindByPathTagAndComponentInChildrenDepthFirst) {
    std::vector<std::string> journal;  // outlives the world, whose end still writes to it
    World world;
    GameObject& root = world.CreateObject("Canvas");
    GameObject& hud = world.CreateObject("HUD");
    GameObject& score = world.CreateObject("Score");
    GameObject& hidden = world.CreateObject("Hidden");
    hud.transform.SetParent(&root.transform);
    score.transform.SetParent(&hud.transform);
    hidden.transform.SetParent(&root.transform);
    score.tag = "Player";
    auto& deep = score.AddComponent<StepRecorder>(journal, "deep");
    auto& onHidden = hidden.AddComponent<StepRecorder>(journal, "hidden");
    hidden.SetActive(false);
    // Moving a hidden object out of the tree and back must not show it again; the search without
    // the flag still gives null below.
    hidden.transform.SetParent(nullptr);
    hidden.transform.SetParent(&root.transform);

    EXPECT_EQ(world.Find("Canvas/HUD/Score"), &score);
    EXPECT_EQ(world.FindWithTag("Player"), &score);
    EXPECT_EQ(root.GetComponentInChildren<StepRecorder>(), &deep);
    EXPECT_EQ(hidden.GetComponentInChildren<StepRecorder>(), nullptr);
    EXPECT_EQ(hidden.GetComponentInChildren<StepRecorder>(true), &onHidden);
    EXPECT_EQ(score.Path(), "Canvas/HUD/Score");
    root.AddComponent<StepRecorder>(journal, "top");
    EXPECT_EQ(root.GetComponentInChildren<StepRecorder>()->label, "top") << "the object itself comes first";
}


// Updates in the order of their objects' labels.
std::vector<std::string> Updated(const std::vector<std::string>& journal) {
    std::vector<std::string> labels;
    // Cuts at the first dot, so o3.Update gives o3; a label must hold no dot itself.
    for (const auto& line : Only(journal, "Update")) labels.push_back(line.substr(0, line.find('.')));
    return labels;
}

struct RemovalPattern {
    std::string name;
    std::vector<int> removed;  // of objects o0 .. o9
};

class WorldRemovals : public ::testing::TestWithParam<RemovalPattern> {};

// Many removals in one frame, whatever share of the world they are, leave the rest stepping in creation
// order, and objects made afterwards come after them.
TEST_P(WorldRemovals, LeaveTheOthersSteppingInCreationOrder) {
    std::vector<std::string> journal;  // outlives the world, whose end still writes to it
    World world;
    std::vector<GameObject*> made;
    for (int i = 0; i < 10; ++i) {
        made.push_back(&world.CreateObject("o" + std::to_string(i)));
        made.back()->AddComponent<StepRecorder>(journal, "o" + std::to_string(i));
    }
    world.Frame(0.02f);
    std::vector<std::string> expected;
    for (int i = 0; i < 10; ++i)
        if (std::find(GetParam().removed.begin(), GetParam().removed.end(), i) == GetParam().removed.end())
            expected.push_back("o" + std::to_string(i));
    for (int i : GetParam().removed) world.Destroy(*made[static_cast<std::size_t>(i)]);
    // The removals happen as this frame ends, so the journal is cleared after it and the next
    // frame shows the survivors alone.
    world.Frame(0.02f);
    journal.clear();

    world.Frame(0.02f);
    EXPECT_EQ(Updated(journal), expected);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(world.Find("o" + std::to_string(i)) != nullptr,
                  std::find(expected.begin(), expected.end(), "o" + std::to_string(i)) != expected.end())
            << i;
    // Removed objects leave no empty slots in the list: every_other goes from 10 entries to 5, all
    // to 0.
    EXPECT_EQ(world.Objects().size(), expected.size());

    world.CreateObject("late").AddComponent<StepRecorder>(journal, "late");
    if (!expected.empty()) world.Destroy(*world.Find(expected.front()));  // a removal after closing holes
    world.Frame(0.02f);  // the late one's start
    journal.clear();
    world.Frame(0.02f);
    // With every_other, o0 has just been removed and the final order is o2, o4, o6, o8, late; with
    // all there was no survivor to remove and late stands alone.
    if (!expected.empty()) expected.erase(expected.begin());
    expected.push_back("late");
    EXPECT_EQ(Updated(journal), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, WorldRemovals,
    ::testing::Values(RemovalPattern{"one_in_the_middle", {4}}, RemovalPattern{"every_other", {1, 3, 5, 7, 9}},
                      RemovalPattern{"most_from_the_front", {0, 1, 2, 3, 4, 5, 6}},
                      RemovalPattern{"all_but_the_last", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
                      RemovalPattern{"all", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}),
    [](const auto& info) { return info.param.name; });

// Updates come from the type's own Update or any base's; components made by hand are stepped too.
class CountingBase : public Component {
public:
    void Update(float) override { ++updates; }
    int updates = 0;
};
// Has no Update of its own, so it is stepped only if the check for an Update looks at inherited
// ones too.
class CountingDerived : public CountingBase {};
class Quiet : public Component {};

TEST(WorldTest, EveryComponentWithAnUpdateIsStepped) {
    World world;
    GameObject& o = world.CreateObject("o");
    auto& inherited = o.AddComponent<CountingDerived>();
    auto& byHand = static_cast<CountingBase&>(o.AddComponent(std::make_unique<CountingBase>()));
    o.AddComponent<Quiet>();
    auto& after = o.AddComponent<CountingBase>();
    for (int i = 0; i < 3; ++i) world.Frame(0.02f);
    EXPECT_EQ(inherited.updates, 3);
    EXPECT_EQ(byHand.updates, 3);
    EXPECT_EQ(after.updates, 3);
}

// Makes an object with a recorder in its start step.
class MakesInStart : public Component {
public:
    MakesInStart(std::vector<std::string>& journal, std::string label) : journal(journal), label(std::move(label)) {}
    // Runs in the middle of the world's start steps, so the new recorder arrives too late for this
    // round and its own Start waits for the next frame.
    void Start() override { world().CreateObject(label).AddComponent<StepRecorder>(journal, label); }
    std::vector<std::string>& journal;
    std::string label;
};

// Start steps come in creation order, also for a component that waited (disabled) while one made later,
// by another's start, waited for the next frame.
TEST(WorldTest, AWaitingStartKeepsItsTurnInCreationOrder) {
    std::vector<std::string> journal;  // outlives the world, whose end still writes to it
    World world;
    world.CreateObject("maker").AddComponent<MakesInStart>(journal, "made");
    auto& waiting = world.CreateObject("waiting").AddComponent<StepRecorder>(journal, "waiting");
    waiting.enabled = false;
    world.Frame(0.02f);
    EXPECT_TRUE(Only(journal, "Start").empty());
    waiting.enabled = true;
    world.Frame(0.02f);
    // Both are due now. Going by when they became ready to start could put made first; creation
    // order puts waiting ahead.
    EXPECT_EQ(Only(journal, "Start"), (std::vector<std::string>{"waiting.Start", "made.Start"}));
    world.Frame(0.02f);
    EXPECT_EQ(Only(journal, "Start").size(), 2u) << "each starts once";
}

}  // namespace
}  // namespace world_test
}  // namespace platform
