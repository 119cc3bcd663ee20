// Scripted presses through the interface itself: the script finds the widget where the interface
// lays it out, and the interface sees a click there.
#include "platform/core/log.hpp"
#include "platform/input/script_player.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/ui_fixture.hpp"
#include "platform/ui/widget_locator.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace script_press_test {
namespace {

using Lines = std::vector<std::string>;

// A play button in the top-right quarter of a 540x960 screen: canvas x 680..880, y 1400..1600 (units
// are half a pixel), so on screen x 340..440, y 700..800, centred at (390, 750).
class ScriptPressTest : public ::testing::Test, public testing::UiFixture {
protected:
    ScriptPressTest() {
        play = &Box(*canvasObject, "Play", {780, 1500}, {200, 200});
        play->AddComponent<Image>();
        play->AddComponent<Button>().onClick.push_back(Bind("Count", HandlerArg{5}));
    }
    void Play(const std::string& events, int frames) {
        world.AddService<ScriptPlayer>(world, ScriptPlayer::Parse("{\"events\": [" + events + "]}", "press.json"),
                                      WidgetScreenCenter);
        for (int i = 0; i < frames; ++i) world.Frame(kDt);
    }
    GameObject* play = nullptr;
};

TEST_F(ScriptPressTest, APressClicksTheWidgetAtItsPath) {
    Play(R"({"frame": 2, "press": "#Canvas/Play"})", 2);
    EXPECT_TRUE(journal->lines.empty());  // down, not up yet
    EXPECT_EQ(input->GetTouch(0).position, (Vec2{390, 750}));
    world.Frame(kDt);
    EXPECT_EQ(journal->lines, Lines{"Count 5"});
}

TEST_F(ScriptPressTest, TouchesAtScreenFractionsLandWhereTheInterfaceDrawsThem) {
    Play(R"({"frame": 1, "touch": "down", "x": 0.72, "y": 0.78, "relative": true},
            {"frame": 2, "touch": "up"},
            {"frame": 3, "touch": "down", "x": 0.5, "y": 0.78, "relative": true},
            {"frame": 4, "touch": "up"})",
         5);
    EXPECT_EQ(journal->lines, Lines{"Count 5"});  // (389, 749) is on the button, (270, 749) is not
}

TEST_F(ScriptPressTest, AHiddenWidgetIsNotPressedAndTheScriptFailsThere) {
    play->SetActive(false);
    Play(R"({"frame": 1, "press": "#Canvas/Play"})", 3);
    EXPECT_TRUE(journal->lines.empty());
    EXPECT_EQ(world.FindService<ScriptPlayer>()->Failure(),
              "/events/0 (at frame 1): cannot press \"#Canvas/Play\": no shown object has that path");
    EXPECT_EQ(input->touchCount(), 0);
}

}  // namespace
}  // namespace script_press_test
}  // namespace platform
