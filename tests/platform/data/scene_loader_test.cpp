/*
 * Writes small JSON files into a temporary folder and checks what the scene loader makes of them:
 * finished objects, or a LoadError with the exact text. The fixture registers three component
 * types, whose descriptions say which fields and handlers a file may name, and gives the world an
 * Assets service rooted in that folder. Build writes scene.json, loads it and returns objects that
 * the world doesn't hold yet and whose creation hooks have not run. Templates a scene names must
 * be written before Build.
 */
#include "platform/core/component.hpp"
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/handler_binding.hpp"
#include "platform/data/json_template.hpp"
#include "platform/data/registry.hpp"
#include "platform/data/scene_loader.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform {
namespace scene_loader_test {
namespace {

namespace fs = std::filesystem;

// Holds the values a file can fill in, from plain numbers to object references and template lists.
// calls and lastArg are not described, so they only change through the handlers; lastArg starts at
// -1, which no binding here passes.
class Mover : public Component {
public:
    float speed = 1;
    int lives = 3;
    std::string label;
    Color tint;
    Vec3 target;
    Ref<GameObject> buddy;
    std::vector<TemplateRef> spawns;
    int calls = 0;
    int lastArg = -1;
    void Ping() { ++calls; }
    void Jump(int height) { lastArg = height; }

    // The order of the Field calls shows in error texts: the unknown-field row expects speed,
    // label, tint, target, buddy, spawns in just this order, without lives, which State makes
    // known but not settable.
    static void Describe(TypeBuilder<Mover>& t) {
        t.Field("speed", &Mover::speed).Field("label", &Mover::label).Field("tint", &Mover::tint);
        t.Field("target", &Mover::target).Field("buddy", &Mover::buddy).Field("spawns", &Mover::spawns);
        t.State("lives", &Mover::lives);
        t.Handler("Ping", &Mover::Ping).Handler("Jump", &Mover::Jump);
    }
};

class Clicker : public Component {
public:
    std::vector<HandlerBinding> onClick;
    Ref<Mover> mover;
    static void Describe(TypeBuilder<Clicker>& t) { t.Field("onClick", &Clicker::onClick).Field("mover", &Clicker::mover); }
};

class CreationCounter : public Component {
public:
    // Shared by all tests in the process, so SetUp puts it back to 0; it tells whether any built
    // component had its OnCreate run.
    static inline int created = 0;
    void OnCreate() override { ++created; }
    static void Describe(TypeBuilder<CreationCounter>&) {}
};

struct SceneLoaderTest : ::testing::Test {
    testsupport::TempFolder folder;
    const fs::path& root = folder.Path();
    World world;
    Registry registry;
    Assets* assets = nullptr;

    void SetUp() override {
        fs::create_directories(root / "templates");
        // The order here doesn't show: the unknown-type message lists the names alphabetically,
        // Clicker, CreationCounter, Mover.
        registry.Add<Mover>("Mover");
        registry.Add<Clicker>("Clicker");
        registry.Add<CreationCounter>("CreationCounter");
        world.types = &registry;
        assets = &world.AddService<Assets>(world, root, &registry);
        CreationCounter::created = 0;
    }

    void Write(const std::string& relative, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a loader opens it.
        std::ofstream(root / relative) << text;
    }
    std::vector<std::unique_ptr<GameObject>> Build(const std::string& text) {
        Write("scene.json", text);
        return SceneLoader(world, *assets, registry).BuildScene("scene.json");
    }
};

TEST_F(SceneLoaderTest, BuildsObjectsFieldsReferencesAndBindings) {
    Write("templates/shot.json", R"({"name": "Shot", "components": [{"type": "Mover", "speed": 9}]})");
    // Hero comes first yet refers to #UI/Button further down, and Button points back at #Hero, so
    // references can be resolved only once the objects they name exist.
    auto built = Build(R"({"name": "s", "objects": [
        {"name": "Hero", "tag": "Player", "position": [1, 2], "scale": 2, "components": [
            {"type": "Mover", "speed": 2.5, "label": "Opções", "tint": "#FF800080", "target": [1, 2, 3],
             "buddy": "#UI/Button", "spawns": ["templates/shot.json", "#UI"]}]},
        {"name": "UI", "active": false, "children": [
            {"name": "Button", "components": [{"type": "Clicker", "mover": "#Hero",
              "onClick": [{"target": "#Hero", "handler": "Jump", "arg": 4}, {"target": "#Hero", "handler": "Ping"}]}]}]}
    ]})");
    ASSERT_EQ(built.size(), 3u);
    GameObject& hero = *built[0];
    auto* mover = hero.GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(hero.tag, "Player");
    EXPECT_EQ(hero.transform.localPosition, Vec3(1, 2, 0));
    EXPECT_EQ(hero.transform.localScale, Vec3(2, 2, 2));
    EXPECT_FLOAT_EQ(mover->speed, 2.5f);
    EXPECT_EQ(mover->label, "Opções");
    // Hex 80 is 128, so both green and alpha come to 128 / 255, about 0.502.
    EXPECT_NEAR(mover->tint.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(mover->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(mover->target, Vec3(1, 2, 3));
    EXPECT_EQ(mover->buddy.get(), built[2].get());
    ASSERT_EQ(mover->spawns.size(), 2u);
    EXPECT_EQ(mover->spawns[0]->Path(), "templates/shot.json");
    EXPECT_FALSE(built[1]->activeSelf());
    EXPECT_FALSE(built[2]->activeInHierarchy());

    auto* clicker = built[2]->GetComponent<Clicker>();
    EXPECT_EQ(clicker->mover.get(), mover);
    ASSERT_EQ(clicker->onClick.size(), 2u);
    // The bindings run although their own object is under the hidden UI; the first passes 4 to
    // Jump, the second calls Ping without an argument.
    for (auto& binding : clicker->onClick) EXPECT_TRUE(binding.Invoke());
    EXPECT_EQ(mover->lastArg, 4);
    EXPECT_EQ(mover->calls, 1);

    // After this built must not be indexed; mover stays usable, because the move hands over
    // ownership and leaves the objects where they are.
    world.Adopt(std::move(built));
    GameObject& shot = world.Instantiate(*mover->spawns[0], {3, 0, 0});
    EXPECT_FLOAT_EQ(shot.GetComponent<Mover>()->speed, 9);
    // This template is #UI, an object of the scene itself, so a described object can serve as a
    // template without a file of its own.
    GameObject& ui = world.Instantiate(*mover->spawns[1]);
    EXPECT_EQ(ui.transform.childCount(), 1) << "a copy of a scene object as described in the file";
}

TEST_F(SceneLoaderTest, TemplateInstancesTakeOverridesAndExtraComponents) {
    Write("templates/wall.json", R"({"name": "Wall", "position": [5, 0], "components": [{"type": "Mover", "speed": 3}],
        "children": [{"name": "Top", "components": [{"type": "Mover", "buddy": "#Wall"}]}]})");
    auto built = Build(R"({"objects": [{"template": "templates/wall.json", "name": "Left", "position": [-5, 1],
        "components": [{"type": "CreationCounter"}]}]})");
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[0]->name, "Left");
    EXPECT_EQ(built[0]->transform.localPosition, Vec3(-5, 1, 0));
    EXPECT_EQ(built[0]->Components().size(), 2u);
    // #Wall is looked up among the template's own names, so it still finds the root although this
    // instance was renamed Left.
    EXPECT_EQ(built[1]->GetComponent<Mover>()->buddy.get(), built[0].get()) << "template references stay inside it";
    EXPECT_EQ(CreationCounter::created, 0) << "nothing built by the loader is live";
}

struct BadFile {
    const char* what;
    const char* scene;
    const char* message;
};

// SceneLoaderTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class MalformedFileTest : public SceneLoaderTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(MalformedFileTest, IsRefusedWithFileJsonPathAndExpectation) {
    const BadFile& bad = GetParam();
    Write("templates/broken.json", R"({"name": "B", "components": [{"type": "Mover", "speed": "fast"}]})");
    Write("templates/self.json", R"({"name": "S", "components": [{"type": "Mover", "spawns": ["templates/self.json"]}]})");
    try {
        Build(bad.scene);
        FAIL() << bad.what << ": loaded";
    } catch (const LoadError& e) {
        std::string expected = bad.message;
        // The folder is only known at run time, so the table can't hold it.
        // ROOT/templates/none.json becomes the real folder followed by /templates/none.json; rows
        // without the marker are left as they are.
        if (auto at = expected.find("ROOT"); at != std::string::npos) expected.replace(at, 4, root.string());
        EXPECT_EQ(std::string(e.what()), expected) << bad.what;
    }
    // The unknown-type row gives this weight: its first component is a valid CreationCounter, and
    // only the second is refused.
    EXPECT_EQ(CreationCounter::created, 0) << "no creation step for a refused file";
}

// Each message is file, JSON path and problem, with list positions counted from 0. The syntax row
// reads 13 bytes and fails at byte 14, just past the end of the text. A template that can't be
// opened is reported at the scene's template key, while a fault inside a template is reported
// against the template's own file and path. The self-containing row fails at
// /components/0/spawns/0 of self.json, where the template names itself.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedFileTest,
    ::testing::Values(
        BadFile{"syntax", R"({"objects": [)", "scene.json: /: expected valid JSON, syntax error at byte 14"},
        BadFile{"no objects", R"({"name": "x"})", "scene.json: /: expected a list \"objects\""},
        BadFile{"unknown scene key", R"({"objects": [], "extra": 1})",
                "scene.json: /extra: unknown key \"extra\" of a scene; expected one of name, objects"},
        BadFile{"object without a name", R"({"objects": [{"components": []}]})",
                "scene.json: /objects/0: expected a \"name\" for the object"},
        BadFile{"unknown object key", R"({"objects": [{"name": "a", "colour": 1}]})",
                "scene.json: /objects/0/colour: unknown key \"colour\" of an object; expected one of name, tag, active, "
                "position, rotation, scale, components, children, template"},
        BadFile{"unknown type", R"({"objects": [{"name": "a", "components": [{"type": "CreationCounter"}, {"type": "Nope"}]}]})",
                "scene.json: /objects/0/components/1/type: unknown component type \"Nope\"; expected one of Clicker, "
                "CreationCounter, Mover"},
        BadFile{"unknown field", R"({"objects": [{"name": "a", "components": [{"type": "Mover", "sped": 1}]}]})",
                "scene.json: /objects/0/components/0/sped: unknown key \"sped\" of Mover; expected one of speed, label, "
                "tint, target, buddy, spawns"},
        BadFile{"state field", R"({"objects": [{"name": "a", "components": [{"type": "Mover", "lives": 1}]}]})",
                "scene.json: /objects/0/components/0/lives: \"lives\" is run-time state of Mover and cannot be set"},
        BadFile{"wrong type", R"({"objects": [{"name": "a", "children": [{"name": "b", "components": [{"type": "Mover", "speed": true}]}]}]})",
                "scene.json: /objects/0/children/0/components/0/speed: expected a number, got true"},
        BadFile{"bad colour", R"({"objects": [{"name": "a", "components": [{"type": "Mover", "tint": "#12"}]}]})",
                "scene.json: /objects/0/components/0/tint: expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] "
                "in 0..1, got \"#12\""},
        BadFile{"dangling reference", R"({"objects": [{"name": "a", "components": [{"type": "Mover", "buddy": "#Ghost"}]}]})",
                "scene.json: /objects/0/components/0/buddy: expected an object of this file, no object at \"#Ghost\""},
        BadFile{"reference without the component", R"({"objects": [{"name": "a", "components": [{"type": "Clicker", "mover": "#a"}]}]})",
                "scene.json: /objects/0/components/0/mover: expected an object with the wanted component at \"#a\""},
        BadFile{"missing handler", R"({"objects": [{"name": "a", "components": [{"type": "Mover"}, {"type": "Clicker", "onClick": [{"target": "#a", "handler": "Fly"}]}]}]})",
                "scene.json: /objects/0/components/1/onClick/0/handler: expected a handler of a component on \"#a\", found none named \"Fly\""},
        BadFile{"handler argument", R"({"objects": [{"name": "a", "components": [{"type": "Mover"}, {"type": "Clicker", "onClick": [{"target": "#a", "handler": "Jump", "arg": "high"}]}]}]})",
                "scene.json: /objects/0/components/1/onClick/0/arg: expected a whole number for handler Jump, got \"high\""},
        BadFile{"missing template", R"({"objects": [{"template": "templates/none.json"}]})",
                "scene.json: /objects/0/template: cannot open ROOT/templates/none.json"},
        BadFile{"broken template", R"({"objects": [{"name": "a", "components": [{"type": "Mover", "spawns": ["templates/broken.json"]}]}]})",
                "templates/broken.json: /components/0/speed: expected a number, got \"fast\""},
        BadFile{"template containing itself", R"({"objects": [{"name": "a", "components": [{"type": "Mover", "spawns": ["templates/self.json"]}]}]})",
                "templates/self.json: /components/0/spawns/0: expected a template that does not contain itself"}));

}  // namespace
}  // namespace scene_loader_test
}  // namespace platform
