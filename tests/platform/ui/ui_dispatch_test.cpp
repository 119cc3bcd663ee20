#include "platform/data/registered_type.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/key_shortcut.hpp"
#include "platform/ui/panel.hpp"
#include "platform/ui/text.hpp"
#include "ui_fixture.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace ui_dispatch_test {
namespace {

using Lines = std::vector<std::string>;

// Two buttons side by side at the bottom, and a panel that covers the right half of the left one.
// Canvas units are half a pixel on 540x960: the left button spans x 50..250 px, the right one 300..500.
class UiDispatchTest : public ::testing::Test, public testing::UiFixture {
protected:
    UiDispatchTest() {
        left = AddButton("Left", {300, 200}, "Count", HandlerArg{1});
        right = AddButton("Right", {800, 200}, "Count", HandlerArg{2});
        cover = &Box(*canvasObject, "Cover", {500, 200}, {200, 300}).AddComponent<Panel>();
    }

    void PressBack() {
        input->KeyDown(kBackKey);
        world.Frame(kDt);
        input->KeyUp(kBackKey);
        world.Frame(kDt);
    }

    Button* AddButton(std::string name, Vec2 centre, std::string handler, HandlerArg arg) {
        GameObject& o = Box(*canvasObject, std::move(name), centre, {400, 200});
        o.AddComponent<Image>();
        Button& b = o.AddComponent<Button>();
        b.onClick.push_back(Bind(std::move(handler), std::move(arg)));
        return &b;
    }

    Button* left = nullptr;
    Button* right = nullptr;
    Panel* cover = nullptr;
};

TEST_F(UiDispatchTest, TopmostWidgetTakesThePressAndCoversWhatLiesBelow) {
    Tap({75, 100});  // the left button's uncovered part
    Tap({225, 100});  // under the panel
    Tap({400, 100});  // the right button
    EXPECT_EQ(journal->lines, (Lines{"Count 1", "Count 2"}));

    cover->Hide();
    Tap({225, 100});
    EXPECT_EQ(journal->lines, (Lines{"Count 1", "Count 2", "Count 1"})) << "a hidden panel covers nothing";

    cover->Show();
    cover->raycastTarget = false;
    Tap({225, 100});
    EXPECT_EQ(journal->lines.size(), 4u) << "a picture that takes no presses lets them through";
}

TEST_F(UiDispatchTest, ClickNeedsDownAndUpOnTheSameButton) {
    Press({75, 100}, {400, 100});  // left to right
    Press({400, 100}, {400, 500});  // right to nowhere
    Press({75, 100}, {225, 100});  // left to under the panel
    EXPECT_TRUE(journal->lines.empty());

    // Sliding off and back on before lifting still clicks.
    input->PointerDown(1, {75, 100});
    world.Frame(kDt);
    input->PointerMove(1, {400, 500});
    world.Frame(kDt);
    EXPECT_FALSE(left->ShowsPressed()) << "the pressed look follows the pointer";
    input->PointerMove(1, {80, 110});
    world.Frame(kDt);
    EXPECT_TRUE(left->ShowsPressed());
    EXPECT_FLOAT_EQ(left->LookScale(), 0.94f);
    input->PointerUp(1, {80, 110});
    world.Frame(kDt);
    EXPECT_EQ(journal->lines, (Lines{"Count 1"}));
    EXPECT_FALSE(left->ShowsPressed());
}

TEST_F(UiDispatchTest, ButtonThatIsNotInteractableTakesThePressWithoutActing) {
    left->interactable = false;
    Tap({75, 100});
    EXPECT_TRUE(journal->lines.empty());
    EXPECT_FALSE(ui->PointerCaptured());
    EXPECT_TRUE(ui->LastPressHitWidget()) << "it still stands in front of the screen";

    // Made interactable while held, it is still not clicked by that press: it was never pressed.
    input->PointerDown(1, {75, 100});
    world.Frame(kDt);
    left->interactable = true;
    input->PointerUp(1, {75, 100});
    world.Frame(kDt);
    EXPECT_TRUE(journal->lines.empty());
}

TEST_F(UiDispatchTest, LabelInsideAButtonPassesThePressToTheButton) {
    GameObject& label = Widget(left->gameObject(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    label.AddComponent<Text>().raycastTarget = true;
    Tap({75, 100});
    EXPECT_EQ(journal->lines, (Lines{"Count 1"}));
    EXPECT_EQ(&ui->RaycastTop({75, 100})->gameObject(), &label);
}

TEST_F(UiDispatchTest, LaterCanvasDrawsAndTakesPressesOverEarlierOnes) {
    GameObject& overlay = world.CreateObject("Overlay");
    Canvas& top = overlay.AddComponent<Canvas>();
    Box(overlay, "Sheet", {540, 960}, {1080, 1920}).AddComponent<Image>();
    Tap({400, 100});
    EXPECT_TRUE(journal->lines.empty());

    top.sortingOrder = -1;  // now below the first canvas
    Tap({400, 100});
    EXPECT_EQ(journal->lines, (Lines{"Count 2"}));
}

// A canvas per scene load over a long session: the destroyed ones are let go, and what is left still
// takes its presses.
TEST_F(UiDispatchTest, CanvasesThatComeAndGoAreNotKeptOnceDestroyed) {
    constexpr int kLoads = 50;
    for (int load = 0; load < kLoads; ++load) {
        GameObject& overlay = world.CreateObject("Overlay");
        overlay.AddComponent<Canvas>();
        Box(overlay, "Sheet", {540, 960}, {1080, 1920}).AddComponent<Image>();
        world.Frame(kDt);
        world.Destroy(overlay);
        world.Frame(kDt);
    }
    EXPECT_LE(ui->TrackedCanvases(), 2u) << "the first canvas and the last one destroyed at most";
    Tap({400, 100});
    EXPECT_EQ(journal->lines, (Lines{"Count 2"}));
}

TEST_F(UiDispatchTest, ButtonBindingsRunInOrderWithTheirArguments) {
    GameObject& other = world.CreateObject("Other");
    left->onClick = {Bind("Plain"), Bind("Count", HandlerArg{7}), Bind("Say", HandlerArg{std::string("olá")}),
                     Bind("Pick", HandlerArg{Ref<GameObject>(&other)}), Bind("Switched", HandlerArg{true})};
    Tap({75, 100});
    EXPECT_EQ(journal->lines, (Lines{"Plain", "Count 7", "Say olá", "Pick Other", "Switched on"}));
}

// A panel that claims input, with a button of its own, opened over the two buttons.
class ModalPanelTest : public UiDispatchTest {
protected:
    ModalPanelTest() {
        cover->claimsInput = true;
        cover->onBack.push_back(Bind("Say", HandlerArg{std::string("back")}));
        GameObject& inside = Box(cover->gameObject(), "Inside", {100, 150}, {100, 100});
        inside.AddComponent<Image>();
        inside.AddComponent<Button>().onClick.push_back(Bind("Say", HandlerArg{std::string("inside")}));
    }
};

TEST_F(ModalPanelTest, OnlyItsOwnWidgetsArePressedAndBackCallsItsBinding) {
    Tap({75, 100});   // the left button, outside the panel
    Tap({400, 100});  // the right button
    Tap({250, 100});  // the panel's own button (canvas 500, 200)
    PressBack();
    EXPECT_EQ(journal->lines, (Lines{"Say inside", "Say back"}));
    EXPECT_FALSE(input->GetKeyDown("Back")) << "the keys are the panel's";

    cover->Hide();
    Tap({400, 100});
    PressBack();
    EXPECT_EQ(journal->lines, (Lines{"Say inside", "Say back", "Count 2"})) << "a hidden panel claims nothing";
}

TEST_F(ModalPanelTest, APressBegunBelowDoesNotClickOnceThePanelOpens) {
    cover->Hide();
    input->PointerDown(1, {400, 100});
    world.Frame(kDt);
    cover->Show();
    input->PointerUp(1, {400, 100});
    world.Frame(kDt);
    EXPECT_TRUE(journal->lines.empty());
    EXPECT_FALSE(ui->PointerCaptured());
}

// Of two claiming panels the one drawn on top takes the input.
TEST_F(ModalPanelTest, TheTopmostClaimingPanelWins) {
    GameObject& over = Box(*canvasObject, "Over", {500, 200}, {200, 300});
    over.AddComponent<Panel>().claimsInput = true;
    over.GetComponent<Panel>()->onBack.push_back(Bind("Say", HandlerArg{std::string("over")}));
    EXPECT_EQ(ui->ModalPanel(), over.GetComponent<Panel>());
    Tap({225, 100});
    PressBack();
    EXPECT_EQ(journal->lines, (Lines{"Say over"}));
}

// With no modal panel open, "Back" goes to the topmost shown panel that takes it, and to no other.
TEST_F(UiDispatchTest, WithNoModalPanelBackGoesToTheTopmostPanelThatTakesIt) {
    GameObject& screen = Box(*canvasObject, "Screen", {540, 960}, {1080, 1920});
    Panel& base = screen.AddComponent<Panel>();
    base.onBack.push_back(Bind("Say", HandlerArg{std::string("screen")}));
    GameObject& sheet = Box(*canvasObject, "Sheet", {540, 960}, {600, 600});
    Panel& upper = sheet.AddComponent<Panel>();
    upper.onBack.push_back(Bind("Say", HandlerArg{std::string("sheet")}));
    struct Case {
        const char* name;
        bool sheetShown;
        bool sheetTakesBack;
        bool sheetClaims;
        Lines heard;
    };
    const std::vector<Case> cases = {
        {"the upper of two", true, true, false, {"Say sheet"}},
        {"a hidden one is passed over", false, true, false, {"Say screen"}},
        {"one without bindings is passed over", true, false, false, {"Say screen"}},
        {"a modal one without bindings keeps it", true, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal->lines.clear();
        upper.SetShown(c.sheetShown);
        upper.claimsInput = c.sheetClaims;
        upper.onBack.clear();
        if (c.sheetTakesBack) upper.onBack.push_back(Bind("Say", HandlerArg{std::string("sheet")}));
        EXPECT_EQ(ui->BackPanel(), c.sheetClaims || (c.sheetShown && c.sheetTakesBack) ? &upper : &base);
        PressBack();
        EXPECT_EQ(journal->lines, c.heard);
    }
}

TEST_F(UiDispatchTest, NoPanelTakesBackWhenNoneHasBindings) {
    EXPECT_EQ(ui->BackPanel(), nullptr);
    PressBack();
    EXPECT_TRUE(journal->lines.empty());
}

// A key clicks the button of its shortcut's object while it is shown and interactable; "Back" cannot be one.
TEST_F(UiDispatchTest, AKeyShortcutClicksItsButtonAndBackIsRefusedAsOne) {
    left->gameObject().AddComponent<KeyShortcut>().key = "Up";
    auto pressUp = [&] {
        input->KeyDown("up");
        world.Frame(kDt);
        input->KeyUp("up");
        world.Frame(kDt);
    };
    pressUp();
    left->interactable = false;
    pressUp();
    left->interactable = true;
    left->gameObject().SetActive(false);
    pressUp();
    EXPECT_EQ(journal->lines, (Lines{"Count 1"}));

    const RegisteredType* type = registry.FindByName("KeyShortcut");
    ASSERT_NE(type, nullptr);
    const FieldInfo* field = type->FindField("key");
    ASSERT_TRUE(field && field->keepsRule);
    KeyShortcut shortcut;
    for (const char* refused : {"Back", "back", ""}) {
        shortcut.key = refused;
        EXPECT_FALSE(field->keepsRule(shortcut)) << refused;
    }
    shortcut.key = "Down";
    EXPECT_TRUE(field->keepsRule(shortcut));
}

}  // namespace
}  // namespace ui_dispatch_test
}  // namespace platform
