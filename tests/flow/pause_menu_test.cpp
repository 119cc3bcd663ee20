// The stage's pause panel as the game loads it: what opens it, what closes it, its texts and its look.
#include "flow/game_manager.hpp"
#include "flow/pause_menu.hpp"
#include "gameplay/player.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"
#include "platform/render/pixel_buffer.hpp"
#include "platform/ui/panel.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/widget_locator.hpp"
#include "support/game_world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace game {
namespace pause_menu_test {
namespace {

using testsupport::GameWorld;

constexpr int kMenu = 0;
constexpr int kStage = 1;

PauseMenu& MenuOf(GameWorld& game) {
    PauseMenu* menu = game.world().FindObjectOfType<PauseMenu>();
    if (!menu) throw std::runtime_error("the stage has no PauseMenu");
    return *menu;
}

bool PanelShown(GameWorld& game) { return game.world().Find("Canvas/PausePanel") != nullptr; }

void PressBack(GameWorld& game) {
    game.input().KeyDown(platform::kBackKey);
    game.Step();
    game.input().KeyUp(platform::kBackKey);
    game.Step();
}

class PauseMenuInStage : public ::testing::Test {
protected:
    PauseMenuInStage() {
        game.LoadScene(kStage);
        game.StepSeconds(4.5f);  // the run is under way
    }
    double Clock() const { return const_cast<GameWorld&>(game).world().time.time; }
    GameWorld game;
};

// Whatever pauses the stage, the panel stays until Resume or Back, and the world stands still meanwhile.
TEST_F(PauseMenuInStage, PausedByBackOrTheBackgroundUntilResumeOrBack) {
    struct Way {
        const char* name;
        std::function<void(GameWorld&)> in;
        std::function<void(GameWorld&)> out;
    };
    auto away = [](GameWorld& g) {
        g.world().SetInBackground(true);
        g.StepSeconds(1.0f);
        g.world().SetInBackground(false);
    };
    const std::vector<Way> ways = {
        {"Back, then Back", PressBack, PressBack},
        {"Back, then Resume", PressBack, [](GameWorld& g) { g.Press("Canvas/PausePanel/Resume"); }},
        {"the background, then Resume", away, [](GameWorld& g) { g.Press("Canvas/PausePanel/Resume"); }},
        {"the background, then Back", away, PressBack},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        ASSERT_FALSE(PanelShown(game));
        w.in(game);
        game.Step();
        EXPECT_TRUE(PanelShown(game));
        EXPECT_TRUE(MenuOf(game).isPaused);
        const double stood = Clock();
        game.StepSeconds(2.0f);
        EXPECT_EQ(Clock(), stood) << "the world moved behind the panel";
        EXPECT_TRUE(game.world().Pause().Held());
        w.out(game);
        EXPECT_FALSE(PanelShown(game));
        EXPECT_FALSE(game.world().Pause().Paused());
        game.Step();
        EXPECT_GT(Clock(), stood);
    }
}

// Behind the panel a touch reaches neither the up button nor the character.
TEST_F(PauseMenuInStage, ThePanelTakesEveryPress) {
    Player* player = Player::Find(game.world());
    ASSERT_NE(player, nullptr);
    PressBack(game);
    const platform::Vec3 before = player->transform().position();
    const platform::Vec2 targetBefore = player->targetPos;
    game.Press("Canvas/Controls/Up");
    game.input().PointerDown(3, {100, 300});
    game.Step();
    game.input().PointerMove(3, {100, 600});
    game.Step();
    EXPECT_TRUE(game.input().PointerClaimed());
    game.input().PointerUp(3, {100, 600});
    game.Step();
    EXPECT_TRUE(PanelShown(game)) << "a press beside the button does not close the panel";
    game.Press("Canvas/PausePanel/Resume");
    game.StepSeconds(0.5f);
    EXPECT_EQ(player->targetPos, targetBefore);
    EXPECT_NEAR(player->transform().position().y, before.y, 1e-4);
}

// The panel slides in each time it opens, over a fifth of a second, while the world behind it stands
// still; the shade darkens meanwhile.
TEST_F(PauseMenuInStage, ThePanelSlidesInWhileTheWorldStandsStill) {
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        PressBack(game);
        platform::GameObject& panel = game.Get("Canvas/PausePanel");
        const double stood = Clock();
        platform::Transform& resume = game.Get("Canvas/PausePanel/Resume").transform;
        EXPECT_LT(resume.localPosition.y, -1000) << "it starts below the screen";
        EXPECT_LT(panel.GetComponent<platform::Panel>()->color.a, 0.1f);
        game.StepSeconds(0.1f);
        const float halfway = resume.localPosition.y;
        EXPECT_GT(halfway, -1000);
        EXPECT_LT(halfway, 0);
        game.StepSeconds(0.15f);
        EXPECT_FLOAT_EQ(resume.localPosition.y, 0);
        EXPECT_FLOAT_EQ(game.Get("Canvas/PausePanel/Title").transform.localPosition.y, 0);
        EXPECT_NEAR(panel.GetComponent<platform::Panel>()->color.a, 0xA0 / 255.0f, 0.01f);
        EXPECT_EQ(Clock(), stood);
        game.Press("Canvas/PausePanel/Resume");
        game.Step();
    }
}

// The menu has no pause panel: it goes on as soon as the application is back.
TEST(PauseMenuInMenu, TheMenuGoesOnAtOnce) {
    GameWorld game;
    game.LoadScene(kMenu);
    game.StepSeconds(1.0f);
    game.world().SetInBackground(true);
    const double stood = game.world().time.time;
    game.StepSeconds(1.0f);
    EXPECT_EQ(game.world().time.time, stood);
    game.world().SetInBackground(false);
    game.Step();
    EXPECT_FALSE(game.world().Pause().Paused());
    EXPECT_GT(game.world().time.time, stood);
}

// Reached from the menu, the stage has a game manager whose texts give the panel its language.
TEST(PauseMenuTexts, ThePanelSpeaksTheDevicesLanguage) {
    struct Case {
        const char* language;
        const char* title;
        const char* resume;
    };
    for (const Case& c : {Case{"pt", "Pausado", "Continuar"}, Case{"en", "Paused", "Resume"}}) {
        SCOPED_TRACE(c.language);
        GameWorld::Options options;
        options.language = c.language;
        GameWorld game(options);
        game.LoadScene(kMenu);
        game.Step(2);
        ASSERT_TRUE(GameManager::instance);
        GameManager::instance->FadeToLevel(kStage);
        ASSERT_TRUE(game.StepUntilScene(kStage));
        game.Step(2);
        EXPECT_EQ(MenuOf(game).title->text, c.title);
        EXPECT_EQ(MenuOf(game).resumeLabel->text, c.resume);
    }
}

// The panel is drawn over the stage: its box in the middle, its orange button with the label on it.
TEST(PauseMenuLook, ThePanelIsDrawnOverTheStage) {
    GameWorld::Options options;
    options.display = true;
    GameWorld game(options);
    game.LoadScene(kStage);
    game.StepSeconds(1.0f);
    PressBack(game);
    game.StepSeconds(0.25f);  // in place
    const platform::PixelBuffer shot = game.Snapshot();
    ASSERT_FALSE(shot.Empty());
    const auto button = platform::WidgetScreenCenter(game.world(), game.Get("Canvas/PausePanel/Resume"));
    const auto title = platform::WidgetScreenCenter(game.world(), game.Get("Canvas/PausePanel/Title"));
    ASSERT_TRUE(button && title);
    // Screen points have y up; the picture's rows go down. Off the label, towards the button's right end.
    const int bx = static_cast<int>(button->x + shot.width * 0.22f), by = shot.height - static_cast<int>(button->y);
    const platform::Color orange = shot.ColorAt(bx, by);
    EXPECT_GT(orange.r, 0.85f);
    EXPECT_NEAR(orange.g, 0x7A / 255.0f, 0.12f);
    EXPECT_LT(orange.b, 0.45f);
    // Beside the title's text, the panel's near-white box.
    const platform::Color box = shot.ColorAt(static_cast<int>(title->x + shot.width * 0.3f),
                                             shot.height - static_cast<int>(title->y));
    EXPECT_GT(box.r + box.g + box.b, 2.6f);
}

}  // namespace
}  // namespace pause_menu_test
}  // namespace game
