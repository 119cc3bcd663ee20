#include "platform/ui/image.hpp"
#include "platform/ui/panel.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/toggle_group.hpp"
#include "ui_fixture.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace toggle_group_test {
namespace {

using Lines = std::vector<std::string>;

// Two exclusive toggles in a panel, as an options screen has them: "LeftToRight" on, "RightToLeft" off.
// Each reports every change to Pick (the toggle's object) and to Switched (the new value).
class ToggleGroupTest : public ::testing::Test, public testing::UiFixture {
protected:
    ToggleGroupTest() {
        panel = &Box(*canvasObject, "Options", {540, 960}, {1080, 1920});
        group = &panel->AddComponent<ToggleGroup>();
        left = AddToggle("LeftToRight", {300, 960}, true);
        right = AddToggle("RightToLeft", {780, 960}, false);
    }

    Toggle* AddToggle(std::string name, Vec2 centre, bool on) {
        GameObject& o = Box(*panel, name, centre, {200, 200});
        o.AddComponent<Image>();
        Toggle& t = o.AddComponent<Toggle>();
        t.isOn = on;
        t.group = group;
        t.graphic = &Box(o, name + "Check", {100, 100}, {100, 100});
        t.onValueChanged = {Bind("Pick"), Bind("Switched")};
        t.OnCreate();  // the graphic follows isOn as the toggle starts
        return &t;
    }

    GameObject* panel = nullptr;
    ToggleGroup* group = nullptr;
    Toggle* left = nullptr;
    Toggle* right = nullptr;
};

TEST_F(ToggleGroupTest, SwitchingOneOnReportsTheOtherOffFirstAndItselfLast) {
    Tap({390, 480});  // the right toggle
    EXPECT_TRUE(right->isOn);
    EXPECT_FALSE(left->isOn);
    EXPECT_EQ(journal->lines, (Lines{"Pick LeftToRight", "Switched off", "Pick RightToLeft", "Switched on"}));
    EXPECT_TRUE(right->graphic->activeSelf());
    EXPECT_FALSE(left->graphic->activeSelf());

    journal->lines.clear();
    left->SetIsOn(true);
    EXPECT_EQ(journal->lines, (Lines{"Pick RightToLeft", "Switched off", "Pick LeftToRight", "Switched on"}));
}

TEST_F(ToggleGroupTest, TheToggleThatIsOnCannotBeSwitchedOffAlone) {
    Tap({150, 480});  // the left toggle, already on
    left->SetIsOn(false);
    right->SetIsOn(false);  // already off
    EXPECT_TRUE(left->isOn);
    EXPECT_FALSE(right->isOn);
    EXPECT_TRUE(journal->lines.empty());

    group->allowSwitchOff = true;
    Tap({150, 480});
    EXPECT_FALSE(left->isOn);
    EXPECT_EQ(journal->lines, (Lines{"Pick LeftToRight", "Switched off"}));
}

// A display that follows a state kept elsewhere sets the value quietly: no report, and the group is not
// asked, so both toggles show what they were told; the next click behaves as usual from there.
TEST_F(ToggleGroupTest, SettingWithoutNotifyShowsTheValueAndReportsNothing) {
    right->SetIsOnWithoutNotify(true);
    left->SetIsOnWithoutNotify(false);
    EXPECT_TRUE(right->isOn);
    EXPECT_FALSE(left->isOn);
    EXPECT_TRUE(right->graphic->activeSelf());
    EXPECT_FALSE(left->graphic->activeSelf());
    EXPECT_TRUE(journal->lines.empty());
    Tap({150, 480});  // the left toggle
    EXPECT_EQ(journal->lines, (Lines{"Pick RightToLeft", "Switched off", "Pick LeftToRight", "Switched on"}));
}

TEST_F(ToggleGroupTest, HiddenTogglesStayExclusive) {
    panel->SetActive(false);
    right->SetIsOn(true);
    left->SetIsOn(false);  // already switched off by the group: no second report
    EXPECT_FALSE(left->isOn);
    EXPECT_EQ(journal->lines, (Lines{"Pick LeftToRight", "Switched off", "Pick RightToLeft", "Switched on"}));
}

TEST_F(ToggleGroupTest, UngroupedToggleFlipsOnEveryClick) {
    right->group = nullptr;
    Tap({390, 480});
    Tap({390, 480});
    EXPECT_FALSE(right->isOn);
    EXPECT_TRUE(left->isOn) << "left is no longer in its group";
    EXPECT_EQ(journal->lines, (Lines{"Pick RightToLeft", "Switched on", "Pick RightToLeft", "Switched off"}));
}

TEST_F(ToggleGroupTest, SeveralTogglesStartingOnLeaveOnlyTheFirstOn) {
    right->isOn = true;
    world.Frame(kDt);  // the group's start step
    EXPECT_TRUE(left->isOn);
    EXPECT_FALSE(right->isOn);
    EXPECT_FALSE(right->graphic->activeSelf());
    EXPECT_TRUE(journal->lines.empty());
}

}  // namespace
}  // namespace toggle_group_test
}  // namespace platform
