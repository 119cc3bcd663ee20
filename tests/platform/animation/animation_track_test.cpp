/*
 * Plays clips frame by frame and checks what their tracks write on an object and its children. The
 * first test compares a whole tree with a table of expected values at given frames, covering
 * blended, stepped and on/off tracks. The others cover sprite keys in a looping clip and a track
 * whose path finds no object. Frames are 0.1 s and the first one shows time 0, so the expected
 * values can be worked out by hand from the keys.
 */
#include "animation_fixture.hpp"

#include "platform/core/log.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace animation_track_test {
namespace {

// One clip over a small tree: the root pops in scale and moves, a "Star" child blinks on and off, a
// "Label" child's text fades from clear red to blue, a "Body" child's sprite renderer turns and tints.
constexpr const char* kShow = R"({
  "states": [{"name": "Show", "clip": {"tracks": [
    {"property": "scale", "keys": [{"time": 0, "value": 0.6}, {"time": 0.2, "value": 1.1}, {"time": 0.4, "value": 1}]},
    {"property": "position", "keys": [{"time": 0, "value": [0, 0]}, {"time": 0.4, "value": [8, -4]}]},
    {"path": "Star", "property": "active", "keys": [{"time": 0, "value": false}, {"time": 0.2, "value": true},
                                                  {"time": 0.3, "value": false}]},
    {"path": "Label", "property": "color", "component": "Text",
     "keys": [{"time": 0, "value": [1, 0, 0, 0]}, {"time": 0.4, "value": "#0000FF"}]},
    {"path": "Body", "property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 0.4, "value": 90}]},
    {"path": "Body", "property": "color", "interpolation": "step",
     "keys": [{"time": 0, "value": "#FFFFFF"}, {"time": 0.2, "value": "#00FF00"}]},
    {"path": "Body", "property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 0.4, "value": 0.5}]}
  ]}}]
})";

// What the tree must look like at one moment of kShow. For one frame, time is 0.1: scale is
// halfway from 0.6 to 1.1, so 0.85, and position is a quarter of the way to (8, -4), so (2, -1).
struct Moment {
    int frames;  // frames after the first (each 0.1 s)
    float scale;
    Vec2 position;
    // On/off values do not blend: each key holds until the next, so the star shows from 0.2 up to,
    // but not at, 0.3.
    bool starShown;
    // All four channels blend separately, alpha included: a quarter of the way from clear red to
    // solid blue is (0.75, 0, 0.25, 0.25).
    Color label;
    float rotation;
    // Red, green and blue come from the stepped track and jump to green at 0.2; alpha comes from
    // the alpha track, 0.75 at that time.
    Color body;
};

// Tracks write in file order: the body's alpha track comes after its stepped colour track and wins.
const Moment kMoments[] = {
    {0, 0.6f, {0, 0}, false, {1, 0, 0, 0}, 0, {1, 1, 1, 1}},
    {1, 0.85f, {2, -1}, false, {0.75f, 0, 0.25f, 0.25f}, 22.5f, {1, 1, 1, 0.875f}},
    {2, 1.1f, {4, -2}, true, {0.5f, 0, 0.5f, 0.5f}, 45, {0, 1, 0, 0.75f}},
    {3, 1.05f, {6, -3}, false, {0.25f, 0, 0.75f, 0.75f}, 67.5f, {0, 1, 0, 0.625f}},
    {4, 1.0f, {8, -4}, false, {0, 0, 1, 1}, 90, {0, 1, 0, 0.5f}},
    {9, 1.0f, {8, -4}, false, {0, 0, 1, 1}, 90, {0, 1, 0, 0.5f}},  // a non-looping clip holds its end
};

// Compares with a tolerance, since times summed from 0.1f steps are not exact; the text says which
// object and moment failed.
void ExpectColour(Color got, Color want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 1e-4f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-4f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-4f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-4f) << what;
}

// The whole tree is built before the first frame, because a track whose object cannot be found is
// skipped.
TEST(AnimationTrackTest, TracksWriteTheirPropertiesOnTheObjectAndItsChildren) {
    testing::AnimationFixture f;
    GameObject& root = f.world.CreateObject("Tier");
    root.transform.localPosition.z = 3;  // two-number positions leave z alone
    // Children hang directly under the root, and their names are what the "path" of a track looks
    // up.
    auto child = [&](const char* name) -> GameObject& {
        GameObject& o = f.world.CreateObject(name);
        o.transform.SetParent(&root.transform, false);
        return o;
    };
    GameObject& star = child("Star");
    Text& label = child("Label").AddComponent<Text>();
    SpriteRenderer& body = child("Body").AddComponent<SpriteRenderer>();
    f.Animated(root, f.Controller("anim/show.json", kShow));

    int done = 0;
    for (const Moment& m : kMoments) {
        // Runs only the frames still missing since the previous row, plus the first one at time 0.
        // From the row for 4 to the row for 9 that is 10 - 5 = 5 frames. The rows must therefore
        // stay in rising order.
        f.Frames(m.frames + 1 - done);
        done = m.frames + 1;
        std::string at = "after " + std::to_string(m.frames) + " frames";
        EXPECT_NEAR(root.transform.localScale.x, m.scale, 1e-4f) << at;
        EXPECT_NEAR(root.transform.localScale.y, m.scale, 1e-4f) << at;
        // A scale key of one number sets x and y and leaves z at 1.
        EXPECT_FLOAT_EQ(root.transform.localScale.z, 1) << at;
        EXPECT_NEAR(root.transform.localPosition.x, m.position.x, 1e-4f) << at;
        EXPECT_NEAR(root.transform.localPosition.y, m.position.y, 1e-4f) << at;
        EXPECT_FLOAT_EQ(root.transform.localPosition.z, 3) << at;
        EXPECT_EQ(star.activeSelf(), m.starShown) << at;
        ExpectColour(label.color, m.label, "label " + at);
        EXPECT_NEAR(body.transform().localRotation, m.rotation, 1e-3f) << at;
        ExpectColour(body.color, m.body, "body " + at);
    }
}

TEST(AnimationTrackTest, SpriteTrackSwapsPicturesAtItsKeysAndLoops) {
    testing::AnimationFixture f;
    // Both files hold the same picture, so the test tells them apart by asset path, not by what
    // they look like.
    const char* svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)";
    f.WriteAsset("sprites/wing_up.svg", svg);
    f.WriteAsset("sprites/wing_down.svg", svg);
    auto controller = f.Controller("anim/flap.json", R"({
      "states": [{"name": "Flap", "loop": true, "clip": {"length": 0.4, "tracks": [
        {"property": "sprite", "keys": [{"time": 0, "value": "sprites/wing_up.svg"},
                                        {"time": 0.2, "value": "sprites/wing_down.svg"}]}]}}]
    })");
    GameObject& bird = f.world.CreateObject("Bird");
    SpriteRenderer& renderer = bird.AddComponent<SpriteRenderer>();
    // An Image also has a sprite, so this child would show it if a track without a path reached
    // below the animator's object.
    Image& icon = f.world.CreateObject("Icon").AddComponent<Image>();
    icon.transform().SetParent(&bird.transform, false);
    f.Animated(bird, controller);

    std::vector<std::string> seen;
    // The frames fall at 0, 0.1, 0.2, 0.3, 0.4 and 0.5. The key at 0.2 already counts at 0.2, and
    // 0.4 is the clip's length, so the fifth frame is back at the first picture.
    for (int i = 0; i < 6; ++i) {
        f.Frames(1);
        // "none" stands for an empty sprite, so a missing picture shows up in the comparison and
        // is not dereferenced.
        seen.push_back(renderer.sprite ? renderer.sprite->AssetPath() : "none");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"sprites/wing_up.svg", "sprites/wing_up.svg", "sprites/wing_down.svg",
                                              "sprites/wing_down.svg", "sprites/wing_up.svg", "sprites/wing_up.svg"}));
    EXPECT_FALSE(icon.sprite) << "only the animator's own object is animated without a path";
}

// The track with the missing object comes first, so the second one also shows that skipping it
// does not stop those after it.
TEST(AnimationTrackTest, TrackWhoseObjectIsMissingIsSkippedWithOneWarning) {
    testing::AnimationFixture f;
    auto controller = f.Controller("anim/missing.json", R"({
      "states": [{"name": "A", "clip": {"tracks": [
        {"path": "Nowhere", "property": "rotation", "keys": [{"time": 0, "value": 10}]},
        {"property": "rotation", "keys": [{"time": 0, "value": 30}]}]}}]
    })");
    // Set up before the first frame, so that a warning given at any point of play is captured.
    LogCapture log;
    GameObject& o = f.world.CreateObject("Spinner");
    Animator& a = f.Animated(o, controller);
    f.Frames(2);
    // Entering the state again gives the missing path a second chance to warn; the count below
    // must still be one.
    a.Play("A");
    f.Frames(1);
    // A track with a single key holds its value at all the times played here.
    EXPECT_FLOAT_EQ(o.transform.localRotation, 30);
    int warnings = 0;
    // Adds 1 for each line that mentions the missing path; other log lines do not matter.
    for (auto& line : log.Lines()) warnings += line.find("Nowhere") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace animation_track_test
}  // namespace platform
