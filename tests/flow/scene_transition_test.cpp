#include "audio/audio_manager.hpp"
#include "flow/fader.hpp"
#include "flow/game_manager.hpp"
#include "flow/level_changer.hpp"
#include "flow/pause_menu.hpp"
#include "platform/animation/animator.hpp"
#include "platform/input/input.hpp"
#include "platform/sound/audio_source.hpp"
#include "platform/ui/image.hpp"
#include "support/game_world.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace scene_transition_test {
namespace {

using game::AudioManager;
using game::Fader;
using game::GameManager;
using testsupport::GameWorld;

// The menu after its fade-in, as the player first sees it.
void OpenMenu(GameWorld& game) {
    game.LoadScene(0);
    game.StepSeconds(0.6f);
}

// The stage reached from the menu, after its fade-in, with the restart display shown as after a lost run.
void OpenStage(GameWorld& game) {
    OpenMenu(game);
    game.Press("Canvas/Game/Play");
    game.Press("Canvas/Warning/Box/PlayWithout");  // the first press while signed out offers to sign in
    ASSERT_TRUE(game.StepUntilScene(1));
    game.StepSeconds(0.6f);
    game.Get("Canvas").transform.Find("RestartDisplay")->gameObject().SetActive(true);
}

// Frames from now until another scene is active (a reload counts), or -1.
int FramesUntilSceneChanges(GameWorld& game, int maxFrames = 300) {
    platform::Scene* before = game.world().scenes.GetActiveScene();
    for (int frame = 1; frame <= maxFrames; ++frame) {
        game.Step();
        if (game.world().scenes.GetActiveScene() != before) return frame;
    }
    return -1;
}

const game::Sound& SoundNamed(const std::string& name) {
    for (const game::Sound& sound : AudioManager::instance->sounds)
        if (sound.name == name) return sound;
    throw std::runtime_error("no sound " + name);
}

TEST(SceneTransitionTest, TheMenuRunsOnDuringTheFadeAndTheStageLoadsAtTheClipsEnd) {
    GameWorld game;
    OpenMenu(game);
    game.Press("Canvas/Game/Play");
    game.Press("Canvas/Warning/Box/PlayWithout");  // the first press while signed out offers to sign in
    ASSERT_TRUE(Fader::instance) << "the scene changed before the fade";
    EXPECT_EQ(Fader::instance->animator->CurrentStateName(), "FadeOut");
    EXPECT_EQ(Fader::instance->levelToLoad, 1);
    const double pressed = game.world().time.time;
    const int frames = FramesUntilSceneChanges(game);
    EXPECT_EQ(game.world().scenes.ActiveBuildIndex(), 1);
    // The clip lasts 0.5 s and began in the frame the press was released.
    EXPECT_NEAR(game.world().time.time - pressed, 0.5, 2.5 * game.dt()) << frames << " frames";
}

TEST(SceneTransitionTest, WithoutTheClipsEndEventTheSceneNeverChanges) {
    GameWorld game;
    OpenMenu(game);
    platform::Animator& fade = *Fader::instance->animator;
    fade.enabled = false;  // frozen: no clip time passes, so its end event never fires
    GameManager::instance->FadeToLevel(1);
    EXPECT_EQ(FramesUntilSceneChanges(game, 180), -1);
    fade.enabled = true;
    EXPECT_GT(FramesUntilSceneChanges(game), 0);
    EXPECT_EQ(game.world().scenes.ActiveBuildIndex(), 1);
}

TEST(SceneTransitionTest, TheLastRequestDuringAFadeIsTheSceneThatLoads) {
    struct Case {
        int first, second;
    };
    for (Case c : {Case{1, 0}, Case{0, 1}}) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        GameWorld game;
        OpenMenu(game);
        GameManager::instance->FadeToLevel(c.first);
        game.Step(10);
        GameManager::instance->FadeToLevel(c.second);
        EXPECT_GT(FramesUntilSceneChanges(game), 0);
        EXPECT_EQ(game.world().scenes.ActiveBuildIndex(), c.second);
        // One load only: the new scene stays.
        EXPECT_EQ(FramesUntilSceneChanges(game, 60), -1);
    }
}

TEST(SceneTransitionTest, EachSceneShowsItselfWithAFadeIn) {
    GameWorld game;
    game.LoadScene(0);
    game.Step();
    platform::GameObject& image = game.Get("Fader/Image");
    EXPECT_GT(image.GetComponent<platform::Image>()->color.a, 0.9f);
    game.StepSeconds(0.25f);
    EXPECT_NEAR(image.GetComponent<platform::Image>()->color.a, 0.5f, 0.1f);
    game.StepSeconds(0.3f);
    EXPECT_FALSE(image.activeSelf());
}

TEST(SceneTransitionTest, TheNewScenesFaderTakesOverAtItsStart) {
    GameWorld game;
    OpenMenu(game);
    Fader* menuFader = Fader::instance.get();
    GameManager::instance->FadeToLevel(1);
    ASSERT_TRUE(game.StepUntilScene(1));
    // The load happened at the end of the last frame: the menu's fader is gone, the stage's not started.
    EXPECT_FALSE(Fader::instance);
    game.Step();
    ASSERT_TRUE(Fader::instance);
    EXPECT_NE(Fader::instance.get(), menuFader);
    EXPECT_EQ(Fader::instance->gameObject().scene(), game.world().scenes.GetActiveScene());
}

// "Back" while the restart display's play again fades the stage out: the reloaded stage opens paused,
// and only the one Back is handed on.
TEST(SceneTransitionTest, BackDuringAFadeOutReachesTheNextScene) {
    GameWorld game;
    OpenStage(game);
    game.Press("Canvas/RestartDisplay/Replay");
    game.Step(3);
    game.input().KeyDown("Back");
    game.Step();
    game.input().KeyUp("Back");
    ASSERT_GT(FramesUntilSceneChanges(game), 0) << "no reload";
    game.Step();
    EXPECT_TRUE(game.Get("PauseMenu").GetComponent<game::PauseMenu>()->isPaused);
    platform::Transform* catcher = game.Get("Canvas/Fader").transform.Find("BackCatcher");
    ASSERT_TRUE(catcher);
    EXPECT_FALSE(catcher->gameObject().activeSelf()) << "the new fader would take the next Back";
    game.StepSeconds(0.3f);
    game.Press("Canvas/PausePanel/Resume");
    game.StepSeconds(1);
    EXPECT_FALSE(game.Get("PauseMenu").GetComponent<game::PauseMenu>()->isPaused) << "a second Back came through";
}

TEST(SceneTransitionTest, PlayAgainReloadsTheStageAndStartsItsMusicAgain) {
    GameWorld game;
    OpenStage(game);
    const game::Sound& music = SoundNamed("Stage_BGM");
    ASSERT_TRUE(music.source->isPlaying());
    game.StepSeconds(1);
    EXPECT_GT(music.source->time(), 1.0f);

    game.Press("Canvas/RestartDisplay/Replay");
    EXPECT_GT(FramesUntilSceneChanges(game), 0);
    EXPECT_EQ(game.world().scenes.ActiveBuildIndex(), 1);
    EXPECT_TRUE(music.source->isPlaying());
    EXPECT_LT(music.source->time(), 0.05f);
}

TEST(SceneTransitionTest, TheMenuButtonStopsTheStageMusicOnlyAndFadesToTheMenu) {
    GameWorld game;
    OpenStage(game);
    AudioManager::instance->Play("Nyan_BGM");
    game.Press("Canvas/RestartDisplay/Menu");
    EXPECT_FALSE(SoundNamed("Stage_BGM").source->isPlaying());
    EXPECT_TRUE(SoundNamed("Nyan_BGM").source->isPlaying());
    EXPECT_EQ(game.world().scenes.ActiveBuildIndex(), 1);
    EXPECT_GT(FramesUntilSceneChanges(game), 0);
    EXPECT_EQ(game.world().scenes.ActiveBuildIndex(), 0);
}

// A second fader of the same kind that changes scene on any press of the screen.
nlohmann::json LevelChangerObject() {
    return {{"name", "Changer"},
            {"components",
             {{{"type", "Canvas"}, {"sortingOrder", 900}},
              {{"type", "Animator"}, {"controller", "anim/level_changer.json"}},
              {{"type", "LevelChanger"}, {"animator", "#Changer"}}}},
            {"children",
             {{{"name", "Image"},
               {"components",
                {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                 {{"type", "Image"}, {"sprite", "sprites/white.svg"}, {"color", "#000000"}, {"raycastTarget", false}}}}}}}};
}

TEST(SceneTransitionTest, ALevelChangerGoesToTheNextSceneOnAnyPress) {
    struct Case {
        const char* label;
        bool press;
        const char* where;  // a widget to press on, or empty for a point on no widget
    };
    for (Case c : {Case{"no press", false, ""}, Case{"a press on nothing", true, ""},
                   Case{"a press on a button", true, "Canvas/Game/Play"}}) {
        SCOPED_TRACE(c.label);
        GameWorld game;
        OpenMenu(game);
        auto& changer = *game.Spawn(LevelChangerObject()).GetComponent<game::LevelChanger>();
        game::Fader::instance->animator->enabled = false;  // only the changer may change the scene
        game.StepSeconds(0.6f);
        if (c.press && *c.where) {
            game.Press(c.where);
        } else if (c.press) {
            game.input().PointerDown(1, {20, 20});
            game.Step();
            game.input().PointerUp(1, {20, 20});
        }
        if (!c.press) {
            EXPECT_EQ(FramesUntilSceneChanges(game, 120), -1);
            continue;
        }
        EXPECT_EQ(changer.sceneToLoad, 1);
        EXPECT_EQ(changer.animator->CurrentStateName(), "FadeOut");
        EXPECT_GT(FramesUntilSceneChanges(game, 120), 0);
        EXPECT_EQ(game.world().scenes.ActiveBuildIndex(), 1);
    }
}

}  // namespace
}  // namespace scene_transition_test
