// The warning in front of play in the real menu: offered once per application run while signed out,
// its three closers, the menu's sign-in controls as the sign-in state turns over, and the Back key.
#include "menus/sign_in_warning.hpp"

#include "menus/ui.hpp"
#include "net/internet_checker.hpp"
#include "persistence/play_games_script.hpp"
#include "platform/core/connectivity.hpp"
#include "platform/core/game_object.hpp"
#include "platform/device/device.hpp"
#include "platform/input/input.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/ui/panel.hpp"
#include "platform/ui/text.hpp"
#include "support/game_world.hpp"

#include <gtest/gtest.h>

#include <string>

namespace sign_in_warning_test {
namespace {

using game::PlayGamesScript;
using game::UI;
using testsupport::GameWorld;

// Paths of objects in the world. The sheet lies outside the menu's Canvas, under an overlay of its
// own.
constexpr const char* kPlay = "Canvas/Game/Play";
constexpr const char* kSheetSignIn = "GameServicesOverlay/Panel/SignIn";

// The menu of a fresh installation, online unless asked otherwise.
struct Menu {
    // The body runs once game is constructed, although it is declared last, and before Open loads
    // the scene, so the menu starts with the connection as asked.
    explicit Menu(bool offline = false) { game.world().GetOrAddService<platform::Connectivity>().offline = offline; }
    void Open() {
        game.LoadScene(0);
        game.StepSeconds(0.6f);  // the fade-in
    }
    // Steps until the services have no answer pending, then once more so the menu can take up the
    // result. The limit of 200 steps lets a test fail on its own checks instead of hanging when an
    // answer does not come.
    void Settle() {
        auto& services = static_cast<platform::LocalGameServices&>(platform::GameServices::Of(game.world()));
        for (int i = 0; i < 200 && services.PendingCompletions() > 0; ++i) game.Step();
        game.Step();
    }
    // Asks just whether the object exists, which suits the sheet. The menu's panels can be in the
    // scene while hidden, so PanelShown also asks whether the object is active along with its
    // parents.
    bool Shown(const char* path) { return game.world().Find(path) != nullptr; }
    bool PanelShown(const char* path) {
        platform::GameObject* o = game.world().Find(path);
        return o && o->activeInHierarchy();
    }
    // Down and up each get a frame of their own, so two calls in a row count as two separate
    // presses.
    void PressBack() {
        game.input().KeyDown(platform::kBackKey);
        game.Step();
        game.input().KeyUp(platform::kBackKey);
        game.Step();
    }
    // The menu's own sign-in, answered on the platform's sheet.
    void SignIn() {
        // The step between the presses gives the sheet a frame to appear before its button is
        // looked up.
        game.Press("Canvas/Game/SignIn");
        game.Step();
        game.Press(kSheetSignIn);
        Settle();
    }
    GameWorld game;
};

// Uses Menu's default, so these tests run online. The aliases below give each group its own suite
// name over this one class; tests that need to be offline construct a Menu themselves.
class MenuFixture : public ::testing::Test, public Menu {};

using SignInWarningTest = MenuFixture;

// Covers both halves of the rule in a single run: the first press opens the panel, and once that
// is closed the next press leads to the stage although nobody has signed in.
TEST_F(SignInWarningTest, TheFirstPlayWhileSignedOutOffersTheWarningAndTheSecondPlays) {
    Open();
    // An unusual value, so a change to 0 or to 1 on opening the panel would both be noticed.
    game.world().time.timeScale = 0.5f;
    game.Press(kPlay);
    EXPECT_TRUE(UI::instance->warningPanel->IsShown());
    EXPECT_FLOAT_EQ(game.world().time.timeScale, 0.5f) << "opening the warning leaves the time scale alone";
    game.world().time.timeScale = 1;
    // While it is open it has the pointer and the keys: Back neither closes it nor asks to quit.
    PressBack();
    EXPECT_TRUE(UI::instance->warningPanel->IsShown());
    EXPECT_FALSE(PanelShown("Canvas/QuitAsk"));

    game.Press("Canvas/Warning/Box/Retry");  // connected: the panel goes, nothing else happens
    EXPECT_FALSE(UI::instance->warningPanel->IsShown());
    EXPECT_EQ(game.world().scenes.ActiveBuildIndex(), 0);
    game.Press(kPlay);  // the same run: straight to the stage
    EXPECT_FALSE(UI::instance->warningPanel->IsShown());
    EXPECT_TRUE(game.StepUntilScene(1));
}

TEST(SignInWarningClosers, EachCloserDoesItsOwnThing) {
    // The closer is the button pressed while the warning is open; the three flags after offline
    // say what must be true afterwards of the panel, the stage and the sign-in sheet.
    struct Case {
        const char* label;
        const char* closer;
        bool offline;
        bool panelStays;
        bool toStage;
        bool sheetShown;
    };
    const Case cases[] = {
        {"play without signing in", "Canvas/Warning/Box/PlayWithout", false, false, true, false},
        {"sign in", "Canvas/Warning/Box/SignIn", false, false, false, true},
        {"retry while connected", "Canvas/Warning/Box/Retry", false, false, false, false},
        {"retry while offline", "Canvas/Warning/Box/Retry", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case needs a new Menu: the warning comes up once per run, so in a shared one the
        // second case would find no panel to close.
        Menu menu(c.offline);
        menu.Open();
        menu.game.Press(kPlay);
        ASSERT_TRUE(UI::instance->warningPanel->IsShown());
        menu.game.Press(c.closer);
        EXPECT_EQ(UI::instance->warningPanel->IsShown(), c.panelStays);
        EXPECT_EQ(menu.Shown(kSheetSignIn), c.sheetShown);
        // Answers false when the stage has not come within the bound of 60, so cases that must
        // stay in the menu end as well. It comes last because it moves the game on.
        EXPECT_EQ(menu.game.StepUntilScene(1, 60), c.toStage);
    }
}

TEST_F(SignInWarningTest, WhileSignedInPlayGoesStraightToTheStage) {
    Open();
    SignIn();
    // Without a completed sign-in the warning would be due, and the checks below would fail for a
    // reason other than the one tested.
    ASSERT_TRUE(PlayGamesScript::Instance->IsUserLoggedIn());
    game.Press(kPlay);
    EXPECT_FALSE(UI::instance->warningPanel->IsShown());
    EXPECT_TRUE(game.StepUntilScene(1));
}

using MenuSignInTest = MenuFixture;

TEST_F(MenuSignInTest, TheSignInAndSignOutControlsTurnOverWithTheState) {
    Open();
    auto status = [&] { return UI::instance->debugText->text; };
    // Joins the names of the active controls into one string, so a single comparison covers all
    // four. Signed out it reads "in in_options " with a space at the end; signed in it reads "out
    // out_options".
    auto pairs = [&] {
        UI& ui = *UI::instance;
        return std::string(ui.login->activeSelf() ? "in " : "") + (ui.login_options->activeSelf() ? "in_options " : "") +
               (ui.logout->activeSelf() ? "out " : "") + (ui.logout_options->activeSelf() ? "out_options" : "");
    };
    EXPECT_EQ(status(), "False");
    EXPECT_EQ(pairs(), "in in_options ");
    SignIn();
    EXPECT_EQ(status(), "True");
    EXPECT_EQ(pairs(), "out out_options");
    game.Press("Canvas/Game/SignOut");
    // No Step stands between the press and this check: signing out has to show without waiting for
    // a further frame.
    EXPECT_EQ(status(), "False");
    EXPECT_EQ(pairs(), "in in_options ");
}

TEST(MenuSignInOffline, AFailedSignInSaysSoUntilTheNextRefresh) {
    Menu menu(true);
    menu.Open();
    UI::instance->Login();  // the platform cannot be asked at all: the failure action runs at once
    EXPECT_EQ(UI::instance->debugText->text, "Failed to log in");
    // One frame is enough for the status to be written again from the sign-in state, which
    // replaces the failure message with False.
    menu.game.Step();
    EXPECT_EQ(UI::instance->debugText->text, "False");
}

using MenuBackTest = MenuFixture;

TEST_F(MenuBackTest, BackClosesTheOpenPanelAndWithNothingOpenAsksBeforeQuitting) {
    Open();
    struct Case {
        const char* opener;
        const char* panel;
    };
    // Both cases share one menu, which works because each ends with its panel closed and the main
    // panel shown again.
    for (Case c : {Case{"Canvas/Game/Options", "Canvas/Options"}, Case{"Canvas/Game/Skins", "Canvas/Skins"}}) {
        SCOPED_TRACE(c.panel);
        game.Press(c.opener);
        ASSERT_TRUE(PanelShown(c.panel));
        PressBack();
        EXPECT_FALSE(PanelShown(c.panel));
        EXPECT_TRUE(UI::instance->gamePanel->IsShown());
        EXPECT_FALSE(PanelShown("Canvas/QuitAsk")) << "the panel had the key";
    }
    auto& device = game.world().GetOrAddService<platform::Device>();
    PressBack();
    ASSERT_TRUE(PanelShown("Canvas/QuitAsk"));
    EXPECT_FALSE(device.QuitRequested());
    PressBack();  // Back answers no
    EXPECT_FALSE(PanelShown("Canvas/QuitAsk"));
    // The Quit button opens the same question as Back does. Answering No closes it and leaves the
    // quit request unset, so the Yes further down is what sets it.
    game.Press("Canvas/Game/Quit");
    game.Press("Canvas/QuitAsk/Box/No");
    EXPECT_FALSE(PanelShown("Canvas/QuitAsk"));
    EXPECT_FALSE(device.QuitRequested());
    PressBack();
    game.Press("Canvas/QuitAsk/Box/Yes");
    EXPECT_TRUE(device.QuitRequested());
}

}  // namespace
}  // namespace sign_in_warning_test
