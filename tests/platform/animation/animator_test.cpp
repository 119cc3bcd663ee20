#include "animation_fixture.hpp"

#include "platform/core/log.hpp"
#include "platform/ui/image.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace animator_test {
namespace {

using Lines = std::vector<std::string>;

// A fader: idle until "fadeOut", then a half-second clip whose last moment calls OnFading.
constexpr const char* kFader = R"({
  "states": [
    {"name": "Idle", "clip": null},
    {"name": "FadeOut", "clip": {"length": 0.5, "events": [{"time": 0.5, "handler": "OnFading"}]}}
  ],
  "transitions": [{"from": "*", "to": "FadeOut", "trigger": "fadeOut"}]
})";

class AnimatorEndEvent : public ::testing::TestWithParam<float>, public testing::AnimationFixture {};

TEST_P(AnimatorEndEvent, FiresOncePerPlayWhateverTheFrameTime) {
    dt = GetParam();
    Animator& a = Animated(world.CreateObject("Fader"), Controller("anim/fader.json", kFader));
    Frames(3);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    a.SetTrigger("fadeOut");
    Frames(40);
    EXPECT_EQ(a.CurrentStateName(), "FadeOut");
    EXPECT_EQ(journal->Seen("OnFading"), 1);

    a.Play("FadeOut");
    Frames(40);
    EXPECT_EQ(journal->Seen("OnFading"), 2) << "a second play fires it again, once";
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, AnimatorEndEvent, ::testing::Values(0.1f, 0.07f, 1.0f / 60, 0.5f, 2.0f));

TEST(AnimatorTest, EndEventComesWhenTheClipHasPlayedItsLength) {
    testing::AnimationFixture f;
    Animator& a = f.Animated(f.world.CreateObject("Fader"), f.Controller("anim/fader.json", kFader));
    a.SetTrigger("fadeOut");
    f.Frames(5);  // entered at 0, then 0.1 .. 0.4
    EXPECT_TRUE(f.journal->lines.empty());
    f.Frames(1);
    EXPECT_EQ(f.journal->lines, (Lines{"OnFading"}));
}

// A state whose only way out is a trigger, a second state that ignores it, and a trigger into itself.
constexpr const char* kShaker = R"({
  "defaultState": "Still",
  "states": [
    {"name": "Still"},
    {"name": "Shake", "clip": {"length": 0.25, "events": [{"time": 0.25, "handler": "Count", "arg": 1}]}},
    {"name": "Deaf", "clip": {"length": 1, "events": [{"time": 1, "handler": "Count", "arg": 9}]}}
  ],
  "transitions": [
    {"from": "Still", "to": "Shake", "trigger": "shake"},
    {"from": "Shake", "to": "Still", "atEnd": true},
    {"from": "*", "to": "Deaf", "trigger": "deaf"}
  ]
})";

TEST(AnimatorTest, TriggerDuringAClipInterruptsItAndItsEndEventNeverComes) {
    testing::AnimationFixture f;
    Animator& a = f.Animated(f.world.CreateObject("Camera"), f.Controller("anim/shaker.json", kShaker));
    a.SetTrigger("shake");
    f.Frames(2);
    EXPECT_EQ(a.CurrentStateName(), "Shake");
    a.SetTrigger("deaf");
    f.Frames(1);
    EXPECT_EQ(a.CurrentStateName(), "Deaf");
    EXPECT_FALSE(a.IsTriggerSet("deaf")) << "the transition used the trigger";
    f.Frames(20);
    EXPECT_EQ(f.journal->lines, (Lines{"Count 9"}));
}

TEST(AnimatorTest, TriggerNoTransitionTakesWaitsUntilOneDoes) {
    testing::AnimationFixture f;
    Animator& a = f.Animated(f.world.CreateObject("Camera"), f.Controller("anim/shaker.json", kShaker));
    a.Play("Deaf");
    a.SetTrigger("shake");  // Deaf has no way out on "shake"
    f.Frames(15);
    EXPECT_EQ(a.CurrentStateName(), "Deaf");
    EXPECT_TRUE(a.IsTriggerSet("shake"));

    a.Play("Still");
    f.Frames(1);
    EXPECT_EQ(a.CurrentStateName(), "Shake");
    EXPECT_FALSE(a.IsTriggerSet("shake"));
    f.Frames(4);  // 0.25 s and the end transition back
    EXPECT_EQ(a.CurrentStateName(), "Still");
    EXPECT_EQ(f.journal->Seen("Count 1"), 1);

    // A trigger into the state that is playing waits without toSelf, and then plays it once more.
    a.SetTrigger("deaf");
    f.Frames(1);
    a.SetTrigger("deaf");
    f.Frames(1);
    EXPECT_TRUE(a.IsTriggerSet("deaf"));
    a.ResetTrigger("deaf");
    EXPECT_FALSE(a.IsTriggerSet("deaf"));
}

// Alpha rises from 0 to 1 over one second; an event halfway.
constexpr const char* kRise = R"({
  "states": [{"name": "Rise", "clip": {
    "tracks": [{"property": "alpha", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}],
    "events": [{"time": 0.5, "handler": "Say", "arg": "half"}]}}]
})";

TEST(AnimatorTest, DisabledAnimatorIsFrozenAndGoesOnWhereItStopped) {
    testing::AnimationFixture f;
    GameObject& o = f.world.CreateObject("Glow");
    auto& image = o.AddComponent<Image>();
    Animator& a = f.Animated(o, f.Controller("anim/rise.json", kRise));
    f.Frames(4);  // 0 .. 0.3
    EXPECT_NEAR(image.color.a, 0.3f, 1e-4f);

    a.enabled = false;
    image.color.a = 0.9f;  // others may write while it is frozen
    f.Frames(10);
    EXPECT_FLOAT_EQ(image.color.a, 0.9f);
    EXPECT_TRUE(f.journal->lines.empty());
    EXPECT_NEAR(a.StateTime(), 0.3, 1e-4);

    a.enabled = true;
    f.Frames(2);
    EXPECT_NEAR(image.color.a, 0.5f, 1e-4f);
    EXPECT_EQ(f.journal->lines, (Lines{"Say half"}));
}

// Animators of removed objects leave, whatever share of them goes at once; the others play on where
// they were, and one made afterwards starts from the beginning.
TEST(AnimatorTest, RemovedAnimatorsLeaveAndTheOthersPlayOn) {
    testing::AnimationFixture f;
    const auto rise = f.Controller("anim/rise.json", kRise);
    std::vector<Image*> images;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 6; ++i) {
        GameObject& o = f.world.CreateObject("Glow" + std::to_string(i));
        images.push_back(&o.AddComponent<Image>());
        f.Animated(o, rise);
        objects.push_back(&o);
    }
    f.Frames(2);  // 0 .. 0.1
    for (int i : {0, 2, 3, 5}) f.world.Destroy(*objects[static_cast<std::size_t>(i)]);
    f.Frames(1);
    GameObject& late = f.world.CreateObject("Late");
    Image& lateImage = late.AddComponent<Image>();
    f.Animated(late, rise);
    f.Frames(2);
    EXPECT_NEAR(images[1]->color.a, 0.4f, 1e-4f);
    EXPECT_NEAR(images[4]->color.a, 0.4f, 1e-4f);
    EXPECT_NEAR(lateImage.color.a, 0.1f, 1e-4f);
    f.world.Destroy(*objects[1]);
    f.Frames(1);
    EXPECT_NEAR(images[4]->color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(lateImage.color.a, 0.2f, 1e-4f);
}

TEST(AnimatorTest, TimeScaleSlowsTheClip) {
    testing::AnimationFixture f;
    GameObject& o = f.world.CreateObject("Glow");
    auto& image = o.AddComponent<Image>();
    f.Animated(o, f.Controller("anim/rise.json", kRise));
    f.world.time.timeScale = 0.5f;
    f.Frames(5);
    EXPECT_NEAR(image.color.a, 0.2f, 1e-4f);
    f.world.time.timeScale = 0;
    f.Frames(5);
    EXPECT_NEAR(image.color.a, 0.2f, 1e-4f);
}

// A held pause stops the world's animations; one on unscaled time goes on behind it, at the frame's own
// pace whatever the time scale (a pause panel's entrance), but not while the application is away.
TEST(AnimatorTest, OnUnscaledTimeItGoesOnBehindAHeldPauseButNotInTheBackground) {
    testing::AnimationFixture f;
    GameObject& stage = f.world.CreateObject("Stage");
    auto& stageImage = stage.AddComponent<Image>();
    f.Animated(stage, f.Controller("anim/rise.json", kRise));
    GameObject& panel = f.world.CreateObject("Panel");
    auto& panelImage = panel.AddComponent<Image>();
    Animator& entrance = f.Animated(panel, f.Controller("anim/rise.json", kRise));
    entrance.unscaledTime = true;
    f.Frames(2);
    ASSERT_NEAR(stageImage.color.a, 0.1f, 1e-4f);
    ASSERT_NEAR(panelImage.color.a, 0.1f, 1e-4f);

    f.world.time.timeScale = 0.5f;
    f.world.HoldPause();
    f.Frames(3);
    EXPECT_NEAR(stageImage.color.a, 0.1f, 1e-4f);
    EXPECT_NEAR(panelImage.color.a, 0.4f, 1e-4f);
    f.world.SetInBackground(true);
    f.Frames(5);
    EXPECT_NEAR(panelImage.color.a, 0.4f, 1e-4f);
    EXPECT_TRUE(f.journal->lines.empty());
    f.world.SetInBackground(false);
    f.Frames(1);
    EXPECT_NEAR(panelImage.color.a, 0.5f, 1e-4f);
    EXPECT_EQ(f.journal->lines, (Lines{"Say half"})) << "its events fire behind the pause too";

    f.world.ReleasePause();
    f.Frames(2);
    EXPECT_NEAR(stageImage.color.a, 0.2f, 1e-4f) << "the world's at half speed";
    EXPECT_NEAR(panelImage.color.a, 0.7f, 1e-4f) << "the entrance's at the frame's own";
}

TEST(AnimatorTest, ShowingTheObjectAgainStartsOverWithoutTriggers) {
    testing::AnimationFixture f;
    GameObject& o = f.world.CreateObject("Camera");
    Animator& a = f.Animated(o, f.Controller("anim/shaker.json", kShaker));
    a.Play("Deaf");
    a.SetTrigger("shake");
    f.Frames(2);
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(a.CurrentStateName(), "Still");
    EXPECT_FALSE(a.IsTriggerSet("shake"));
}

// A countdown: the first call at the clip's first moment, the others at their times.
TEST(AnimatorTest, EventsCallTheirHandlersInTimeOrder) {
    testing::AnimationFixture f;
    auto controller = f.Controller("anim/countdown.json", R"({
      "states": [{"name": "Count", "clip": {"events": [
        {"time": 3.5, "handler": "Unfreeze"}, {"time": 0, "handler": "Set3"}, {"time": 1, "handler": "Set2"},
        {"time": 2, "handler": "Set1"}, {"time": 3, "handler": "SetGo"}]}}]
    })");
    Animator& a = f.Animated(f.world.CreateObject("Countdown"), controller);
    auto& second = a.gameObject().AddComponent<testing::EventJournal>();
    f.dt = 0.25f;
    f.Frames(1);
    EXPECT_EQ(f.journal->lines, (Lines{"Set3"}));
    f.Frames(8);  // 2.0 s
    EXPECT_EQ(f.journal->lines, (Lines{"Set3", "Set2", "Set1"}));
    f.Frames(10);
    EXPECT_EQ(f.journal->lines, (Lines{"Set3", "Set2", "Set1", "SetGo", "Unfreeze"}));
    EXPECT_EQ(second.lines, f.journal->lines) << "every component of the object with the handler gets it";
}

TEST(AnimatorTest, LoopingClipFiresItsEventsEveryPass) {
    testing::AnimationFixture f;
    auto controller = f.Controller("anim/blink.json", R"({
      "states": [{"name": "Blink", "loop": true, "clip": {"length": 0.5, "events": [{"time": 0.25, "handler": "Count", "arg": 5}]}}]
    })");
    f.Animated(f.world.CreateObject("Light"), controller);
    f.dt = 0.3f;
    f.Frames(8);  // 2.1 s of clip time: passes at 0.25, 0.75, 1.25, 1.75
    EXPECT_EQ(f.journal->Seen("Count 5"), 4);
}

TEST(AnimatorTest, EventWithoutReceiverIsLoggedAndPlayGoesOn) {
    testing::AnimationFixture f;
    auto controller = f.Controller("anim/lost.json", R"({
      "states": [{"name": "A", "clip": {"length": 0.2, "events": [{"time": 0.1, "handler": "Nobody"}, {"time": 0.2, "handler": "OnFading"}]}}]
    })");
    LogCapture log;
    f.Animated(f.world.CreateObject("Lost"), controller);
    f.Frames(3);
    EXPECT_TRUE(log.Contains("\"Nobody\""));
    EXPECT_EQ(f.journal->lines, (Lines{"OnFading"}));
}

// A state asked for by a name the controller lacks, and an event nobody handles in a looping clip:
// each would be reported at every play or every loop; the animator reports each once.
TEST(AnimatorTest, AMissingStateOrReceiverIsReportedOnce) {
    testing::AnimationFixture f;
    Animator& a = f.Animated(f.world.CreateObject("Spinner"), f.Controller("anim/spinner.json", R"({
      "states": [{"name": "Spin", "loop": true,
                  "clip": {"length": 0.2, "events": [{"time": 0.1, "handler": "Nobody"}]}}]
    })"));
    LogCapture log;
    f.Frames(12);  // six loops
    for (int i = 0; i < 3; ++i) a.Play("Missing");
    f.Frames(1);
    EXPECT_EQ(log.Count("Animator on Spinner: event \"Nobody\" of state \"Spin\" has no receiver"), 1);
    EXPECT_EQ(log.Count("Animator on Spinner: no state \"Missing\""), 1);
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(a.CurrentStateName(), "Spin");
}

}  // namespace
}  // namespace animator_test
}  // namespace platform
