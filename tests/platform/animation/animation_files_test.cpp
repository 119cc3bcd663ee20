/*
 * Writes animation controllers and clips as JSON text into a temporary assets folder, loads them,
 * and checks what comes out. A table of faulty controllers drives one parameterised test: each row
 * is loaded on its own and must throw a LoadError whose file, place and wording match the row. The
 * two plain tests cover files that refer to each other: a clip file named by two states, and a
 * controller named by an Animator component in a scene. In these, a referenced file is written
 * before the file that names it is loaded, because loading follows the reference.
 */
#include "animation_fixture.hpp"

#include "platform/animation/animation_clip.hpp"
#include "platform/data/scene_loader.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace animation_files_test {
namespace {

// One row of the table below: a controller text and the error that loading it must give.
struct BadFile {
    // Becomes the test's name suffix, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* name;
    const char* controller;
    // Where the error is reported, as a JSON pointer with indices from 0: "/transitions/0/to" is
    // the "to" of the first transition. It is compared whole, so a parent's path does not pass.
    const char* jsonPath;
    const char* problem;  // a fragment of what the message says was expected
};

// A fault in a key's value is reported at the key or value that breaks the rule, not at the one
// before: times 1 then 0.5 fail at keys/1. A clip file that cannot be opened is reported in the
// controller, at the "clip" that names it.
const BadFile kBadFiles[] = {
    {"transitionToUnknownState", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "trigger": "t"}]})",
     "/transitions/0/to", "the name of a state"},
    {"transitionWithTriggerAndEnd",
     R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "trigger": "t", "atEnd": true}]})",
     "/transitions/0", "either a \"trigger\""},
    {"endTransitionFromAnyState", R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "atEnd": true}]})",
     "/transitions/0", "cannot start at any state"},
    {"unknownStateKey", R"({"states": [{"name": "A", "looping": true}]})", "/states/0/looping", "unknown key \"looping\" of a state; expected one of name, clip, loop, speed"},
    {"twoStatesOfOneName", R"({"states": [{"name": "A"}, {"name": "A"}]})", "/states/1/name", "used once"},
    {"noStates", R"({"states": []})", "/states", "one or more states"},
    {"unknownProperty", R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "size", "keys": [{"time": 0, "value": 1}]}]}}]})",
     "/states/0/clip/tracks/0/property", "one of \"position\""},
    {"keysOutOfOrder",
     R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "rotation", "keys": [{"time": 1, "value": 0}, {"time": 0.5, "value": 1}]}]}}]})",
     "/states/0/clip/tracks/0/keys/1", "time order"},
    {"positionAxesChange",
     R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [1, 1, 1]}]}]}}]})",
     "/states/0/clip/tracks/0/keys/1/value", "as many numbers"},
    {"colourOfAnUnknownComponent",
     R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "color", "component": "Light", "keys": [{"time": 0, "value": "#FFFFFF"}]}]}}]})",
     "/states/0/clip/tracks/0/component", "\"SpriteRenderer\", \"Image\" or \"Text\""},
    {"spriteOfAText",
     R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "sprite", "component": "Text", "keys": [{"time": 0, "value": null}]}]}}]})",
     "/states/0/clip/tracks/0/component", "for a sprite track"},
    {"eventWithoutHandler", R"({"states": [{"name": "A", "clip": {"events": [{"time": 1}]}}]})",
     "/states/0/clip/events/0/handler", "name of the handler"},
    {"missingClipFile", R"({"states": [{"name": "A", "clip": "anim/none.json"}]})", "/states/0/clip", "cannot open"},
};

// GoogleTest makes a new object for each row, so each gets its own folder, world and assets, and
// the shared file name cannot carry over from one row to the next.
class AnimationFileErrors : public ::testing::TestWithParam<BadFile>, public testing::AnimationFixture {};

TEST_P(AnimationFileErrors, NameTheFileThePlaceAndWhatWasExpected) {
    const BadFile& c = GetParam();
    WriteAsset("anim/bad.json", c.controller);
    // Caught by hand and not with EXPECT_THROW, because the fields of the error are checked as
    // well.
    try {
        assets->Load<AnimatorController>("anim/bad.json");
        // Reached only when the load did not throw; FAIL records the failure and returns.
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        // The error carries the path relative to the assets folder, just as it was passed to Load.
        EXPECT_EQ(e.file, "anim/bad.json");
        EXPECT_EQ(e.jsonPath, c.jsonPath);
        // Only a fragment is looked for, so the words around it may change; on failure the whole
        // message is printed.
        EXPECT_NE(e.problem.find(c.problem), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Controllers, AnimationFileErrors, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationFilesTest, ClipFileIsSharedAndItsErrorsNameIt) {
    testing::AnimationFixture f;
    // The clip goes to disk first, since loading the controller loads the clips it names.
    f.WriteAsset("anim/pop.json", R"({"tracks": [{"property": "scale", "keys": [{"time": 0, "value": 0.6}, {"time": 0.3, "value": 1}]}],
                                     "events": [{"time": 0.1, "handler": "Count", "arg": 2}]})");
    auto controller = f.Controller("anim/tier.json", R"({"states": [{"name": "Pop", "clip": "anim/pop.json"},
                                                                    {"name": "Again", "clip": "anim/pop.json", "speed": 2}]})");
    // An assertion that stops the test, as the next lines index both states.
    ASSERT_EQ(controller->states.size(), 2u);
    // Compares the pointers, not the contents: both states hold the same clip object. Speed
    // belongs to the state, so the second can play at 2 without changing what the first plays.
    EXPECT_EQ(controller->states[0].clip, controller->states[1].clip);
    // The clip gives no length, so it takes the time of its last key, 0.3, which is later than its
    // event at 0.1.
    EXPECT_FLOAT_EQ(controller->states[0].clip->length, 0.3f);
    EXPECT_FLOAT_EQ(controller->states[1].speed, 2);

    // A time below 0 is refused. The place reported is counted from the root of the clip file, so
    // it has no "/states" in front.
    f.WriteAsset("anim/broken.json", R"({"tracks": [{"property": "scale", "keys": [{"time": -1, "value": 1}]}]})");
    try {
        f.Controller("anim/uses_broken.json", R"({"states": [{"name": "A", "clip": "anim/broken.json"}]})");
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file, "anim/broken.json");
        EXPECT_EQ(e.jsonPath, "/tracks/0/keys/0/time");
    }
}

TEST(AnimationFilesTest, AnimatorInASceneFileNamesItsController) {
    testing::AnimationFixture f;
    f.WriteAsset("anim/fade.json", R"({"states": [{"name": "Idle"}, {"name": "Out"}],
                                      "transitions": [{"from": "*", "to": "Out", "trigger": "fadeOut"}]})");
    SceneLoader loader(f.world, *f.assets, f.registry);
    // The scene path is only a label for the tree being parsed; no such file is written.
    auto built = loader.BuildTree(nlohmann::json::parse(R"({"name": "Fader", "components": [
        {"type": "EventJournal"}, {"type": "Animator", "controller": "anim/fade.json"}]})"), "scenes/test.json");
    // The built tree is handed over to the world here, and from then on the test uses the returned
    // reference.
    GameObject& fader = f.world.Adopt(std::move(built));
    auto* animator = fader.GetComponent<Animator>();
    ASSERT_TRUE(animator && animator->controller);
    EXPECT_EQ(animator->controller->AssetPath(), "anim/fade.json");
    // No frame has run yet and the file sets no default state, so the first one listed is current.
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    animator->SetTrigger("fadeOut");
    f.Frames(1);
    // Reads the state through the registered "state" field instead of the member function, which
    // checks the registration too. The "*" transition left Idle within the single frame.
    EXPECT_EQ(f.registry.FindByName("Animator")->FindField("state")->write(*animator), "Out");

    EXPECT_THROW(loader.BuildTree(nlohmann::json::parse(R"({"name": "F", "components": [
        {"type": "Animator", "controller": "anim/absent.json"}]})"), "scenes/test.json"), LoadError);
}

}  // namespace
}  // namespace animation_files_test
}  // namespace platform
