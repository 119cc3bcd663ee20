// The platform's modal screen over a game's interface: it takes every press and key while shown, Back
// presses the one button it is given, and only one is on screen at a time.
#include "platform/ui/button.hpp"
#include "platform/ui/code_widgets.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/modal_overlay.hpp"
#include "platform/ui/overlay_button.hpp"
#include "platform/ui/panel.hpp"
#include "ui_fixture.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace modal_overlay_test {
namespace {

using Lines = std::vector<std::string>;

// A game's button over the whole lower half of the screen, a main panel whose Back is the game's own,
// and an overlay with one button of its own in the middle of the top half.
class ModalOverlayTest : public ::testing::Test, public testing::UiFixture {
protected:
    ModalOverlayTest() {
        GameObject& game = Box(*canvasObject, "Game", {540, 960}, {1080, 1920});
        game.AddComponent<Panel>().onBack.push_back(Bind("Say", HandlerArg{std::string("game back")}));
        GameObject& below = Box(game, "Below", {540, 480}, {1080, 960});
        below.AddComponent<Image>();
        below.AddComponent<Button>().onClick.push_back(Bind("Say", HandlerArg{std::string("game button")}));
    }

    OverlayButton& OpenWithButton(const std::string& said) {
        GameObject& root = overlay.Open();
        GameObject& box = CreateWidget(world, root, "Box", {0.5f, 0.75f}, {0.5f, 0.75f}, {0, 0}, {400, 200});
        box.AddComponent<Image>();
        auto& button = box.AddComponent<OverlayButton>();
        button.action = [this, said] { journal->lines.push_back(said); };
        return button;
    }

    void PressBack() {
        input->KeyDown(kBackKey);
        world.Frame(kDt);
        input->KeyUp(kBackKey);
        world.Frame(kDt);
    }

    ModalOverlay overlay{world, {"Overlay", 100, Color{0, 0, 0, 0.5f}}};
    static constexpr Vec2 kGameButton{270, 240};
    static constexpr Vec2 kOverlayButton{270, 720};
};

TEST_F(ModalOverlayTest, WhileShownItTakesEveryPressAndBackPressesItsButton) {
    OverlayButton& button = OpenWithButton("overlay button");
    overlay.BackPresses(button);
    EXPECT_EQ(ui->ModalPanel(), world.Find("Overlay")->GetComponent<Panel>());
    Tap(kGameButton);
    Tap(kOverlayButton);
    PressBack();
    EXPECT_EQ(journal->lines, (Lines{"overlay button", "overlay button"}));

    overlay.Close();
    world.Frame(kDt);
    EXPECT_FALSE(overlay.IsShown());
    Tap(kGameButton);
    PressBack();
    EXPECT_EQ(journal->lines, (Lines{"overlay button", "overlay button", "Say game button", "Say game back"}));
}

// Without a button for Back, Back does nothing while the screen is up: the game's own Back does not run.
TEST_F(ModalOverlayTest, WithoutABackButtonBackDoesNothing) {
    OpenWithButton("overlay button");
    PressBack();
    EXPECT_TRUE(journal->lines.empty());
    EXPECT_TRUE(overlay.IsShown());
}

// Opening a second screen replaces the first, and its Back button is the second one's alone.
TEST_F(ModalOverlayTest, OpeningAnotherReplacesTheOneShown) {
    overlay.BackPresses(OpenWithButton("first"));
    overlay.BackPresses(OpenWithButton("second"));
    world.Frame(kDt);
    int roots = 0;
    for (const auto& o : world.Objects()) roots += o->name == "Overlay" && !o->IsDestroyed();
    EXPECT_EQ(roots, 1);
    PressBack();
    EXPECT_EQ(journal->lines, (Lines{"second"}));
}

// The backdrop covers the whole screen over every canvas of the game, whatever their order.
TEST_F(ModalOverlayTest, ItsBackdropLiesOverTheGameWholeScreen) {
    canvas->sortingOrder = 99;
    OpenWithButton("overlay button");
    for (Vec2 at : {Vec2{1, 1}, Vec2{539, 959}, kGameButton}) {
        Tap(at);
        EXPECT_EQ(ui->RaycastTop(at), world.Find("Overlay")->GetComponent<Panel>()) << at.x << "," << at.y;
    }
    EXPECT_TRUE(journal->lines.empty());
}

}  // namespace
}  // namespace modal_overlay_test
}  // namespace platform
