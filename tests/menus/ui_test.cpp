// The menu controller in the real menu scene: the language, the switches and their pictures, the
// orientation toggles, the panels and the warning panel's retry; and the stage's replay label.
#include "menus/ui.hpp"

#include "audio/audio_manager.hpp"
#include "flow/game_manager.hpp"
#include "locale/translation.hpp"
#include "net/internet_checker.hpp"
#include "persistence/save_manager.hpp"
#include "platform/ui/button.hpp"
#include "platform/core/game_object.hpp"
#include "platform/data/load_error.hpp"
#include "platform/device/device.hpp"
#include "platform/render/sprite.hpp"
#include "platform/sound/audio_source.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/panel.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "support/game_world.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui_test {
namespace {

using game::AudioManager;
using game::GameManager;
using game::UI;
using testsupport::GameWorld;

// True when at least one sound of that name is playing. A world without an audio manager, or a
// sound without a source, counts as silent, so a test can ask in any scene.
bool Playing(const std::string& name) {
    if (!AudioManager::instance) return false;
    for (const game::Sound& sound : AudioManager::instance->sounds)
        if (sound.name == name && sound.source && sound.source->isPlaying()) return true;
    return false;
}

int PlayingCount() {
    int n = 0;
    if (AudioManager::instance)
        for (const game::Sound& sound : AudioManager::instance->sounds) n += sound.source && sound.source->isPlaying();
    // Each sound adds 1 if it has a source that is playing and 0 otherwise; without an audio
    // manager the count stays 0.
    return n;
}

// The reference leads into the label itself, so it is meant to be compared at once and not kept
// across steps.
const std::string& TextOf(GameWorld& game, std::string_view path) {
    return game.Get(path).GetComponent<platform::Text>()->text;
}

// Comparing the returned pointers asks whether it is the very same sprite, not one that looks
// alike.
std::shared_ptr<platform::Sprite> PictureOf(GameWorld& game, std::string_view path) {
    return game.Get(path).GetComponent<platform::Image>()->sprite;
}

// The language is an option of the world because it has to be settled before the first scene
// loads.
GameWorld::Options Language(const char* tag) {
    GameWorld::Options options;
    options.language = tag;
    return options;
}

TEST(UiTest, EveryPortugueseGetsTheBrazilianTextsAndEveryOtherLanguageTheEnglishOnes) {
    struct Case {
        const char* tag;
        const char* play;
        const char* signIn;  // a label of the menu outside the controller's own list
    };
    // The bare tag pt and the European pt-PT both count as Portuguese. A real language without
    // texts of its own and a made-up tag both end at English.
    const Case cases[] = {{"pt-BR", "Jogar", "Entrar"}, {"pt-PT", "Jogar", "Entrar"}, {"pt", "Jogar", "Entrar"},
                          {"en-US", "Play", "Sign in"}, {"fr", "Play", "Sign in"},    {"xx-YY", "Play", "Sign in"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        GameWorld game(Language(c.tag));
        game.LoadScene(0);
        game.Step(2);
        ASSERT_TRUE(UI::instance && UI::instance->translation);
        // Compares pointers: the controller must use the manager's own asset, and the expected
        // word for Play tells which of the two that is.
        EXPECT_EQ(UI::instance->translation,
                  std::string(c.play) == "Jogar" ? GameManager::instance->ptbr : GameManager::instance->enUS);
        EXPECT_EQ(TextOf(game, "Canvas/Game/Play/Label"), c.play);
        EXPECT_EQ(TextOf(game, "Canvas/Game/SignIn/Caption"), c.signIn);
        EXPECT_EQ(TextOf(game, "Canvas/Game/Best/TopScores"), UI::instance->translation->topScores);
        EXPECT_EQ(TextOf(game, "Canvas/Game/Best/Score"), "0");
    }
}

// The record decides both: the best score shown, and the reward button, usable only while no extra life
// is held.
TEST(UiTest, TheBestScoreAndTheRewardButtonFollowTheRecordEveryFrame) {
    GameWorld game;
    game.LoadScene(0);
    game.Step(2);
    ASSERT_TRUE(game::SaveManager::instance);
    // A reference into the live record. The loop writes to it directly and one step must carry the
    // values to the screen, with no call to the controller.
    auto& record = game::SaveManager::instance->State;
    // The reward goes from usable to not usable and back, so a button that was switched off just
    // once would be caught. The last score is the largest 32-bit int and must appear with all its
    // digits.
    const struct {
        int highscore, extraLife;
        const char* shown;
        bool rewardUsable;
    } cases[] = {{0, 0, "0", true}, {1234, 1, "1234", false}, {2147483647, 0, "2147483647", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        record.Highscore = c.highscore;
        record.extraLife = c.extraLife;
        game.Step();
        EXPECT_EQ(TextOf(game, "Canvas/Game/Best/Score"), c.shown);
        EXPECT_EQ(UI::instance->rewardButton->interactable, c.rewardUsable);
    }
}

TEST(UiTest, TheMusicSwitchStopsAndRestartsTheMenuMusicAndItsPictureFollows) {
    GameWorld game;
    game.LoadScene(0);
    game.Step(2);
    ASSERT_TRUE(Playing("Home_BGM"));
    const char* kSwitch = "Canvas/Options/Box/MusicSwitch";
    // The switch belongs to the options panel, which is opened first so that the press can reach
    // it.
    game.Press("Canvas/Game/Options");
    game.Press(kSwitch);
    EXPECT_EQ(PictureOf(game, kSwitch), UI::instance->musicOffSprite);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(game.store().GetInt("musicOn", -1), 0);
    EXPECT_FALSE(GameManager::instance->musicOn);
    EXPECT_FALSE(Playing("Home_BGM"));
    game.Step(3);  // the manager follows the store, which says off
    EXPECT_FALSE(GameManager::instance->musicOn);
    // The second press has to undo the whole of the first: picture, stored value and the music
    // itself.
    game.Press(kSwitch);
    EXPECT_EQ(PictureOf(game, kSwitch), UI::instance->musicOnSprite);
    EXPECT_EQ(game.store().GetInt("musicOn", -1), 1);
    EXPECT_TRUE(Playing("Home_BGM"));
}

TEST(UiTest, TheEffectsSwitchStoresItsStateAndPlaysNothing) {
    GameWorld game;
    game.LoadScene(0);
    game.Step(2);
    const char* kSwitch = "Canvas/Options/Box/SfxSwitch";
    game.Press("Canvas/Game/Options");
    // Counted after the options panel has opened, so a sound started by that press is already
    // included and only the switch can change the number.
    const int playingBefore = PlayingCount();
    game.Press(kSwitch);
    EXPECT_EQ(PictureOf(game, kSwitch), UI::instance->sfxOffSprite);
    EXPECT_EQ(game.store().GetInt("sfxOn", -1), 0);
    EXPECT_EQ(PlayingCount(), playingBefore);
    game.Press(kSwitch);
    EXPECT_EQ(PictureOf(game, kSwitch), UI::instance->sfxOnSprite);
    EXPECT_EQ(game.store().GetInt("sfxOn", -1), 1);
    EXPECT_EQ(PlayingCount(), playingBefore);
}

TEST(UiTest, TheOrientationTogglesAreExclusiveAndFollowTheStoredSide) {
    struct Case {
        const char* label;
        const char* stored;  // null: a first opening
        const char* press;   // a toggle to press, or null
        bool rightOn;
        const char* storedAfter;
    };
    // Anything other than LeftToRight shows as right, and showing it does not rewrite it: Sideways
    // is still Sideways after the frames that follow. The third case starts from a stored right,
    // so its one press is the change back to left.
    const Case cases[] = {
        {"first opening", nullptr, nullptr, false, "LeftToRight"},
        {"pressing right", nullptr, "RightToLeft", true, "RightToLeft"},
        {"pressing right then left", "RightToLeft", "LeftToRight", false, "LeftToRight"},
        {"a stored value of neither kind shows right and stays stored", "Sideways", nullptr, true, "Sideways"},
        {"no stored side shows right and stores nothing", "", nullptr, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameWorld game;
        // A null leaves the store untouched, so the first opening supplies LeftToRight. An empty
        // string is a different case: the flag marks a later opening, and the empty side is kept
        // as it is.
        if (c.stored) {
            game.store().SetInt("FIRSTTIMEOPENING", 0);
            game.store().SetString("orientation", c.stored);
        }
        game.LoadScene(0);
        game.Step(2);
        game.Press("Canvas/Game/Options");
        if (c.press) game.Press(std::string("Canvas/Options/Box/Side/") + c.press);
        game.Step(3);  // the choice holds over the following frames
        auto& left = *UI::instance->leftToRight;
        auto& right = *UI::instance->rightToLeft;
        EXPECT_EQ(right.isOn, c.rightOn);
        // Exactly one of the two toggles is on in each case, including those where the stored side
        // is neither.
        EXPECT_EQ(left.isOn, !c.rightOn);
        EXPECT_EQ(game.store().GetString("orientation"), c.storedAfter);
        // The manager follows the stored text letter for letter, even when it names no side.
        EXPECT_EQ(GameManager::instance->orientation, c.storedAfter);
    }
}

TEST(UiTest, OptionsAndCloseOptionsOnlyActWhenThePanelIsInTheOtherState) {
    GameWorld game;
    game.LoadScene(0);
    game.Step(2);
    UI& ui = *UI::instance;
    ui.CloseOptions();  // already closed: the main panel stays
    EXPECT_TRUE(ui.gamePanel->IsShown());
    ui.Options();
    EXPECT_TRUE(ui.optionsPanel->IsShown());
    EXPECT_FALSE(ui.gamePanel->IsShown());
    // Showing both panels at once is a state the buttons do not produce. It is set up so that a
    // second Options which hid the main panel again would be noticed.
    ui.gamePanel->Show();  // a second Options while open must not hide it again
    ui.Options();
    EXPECT_TRUE(ui.gamePanel->IsShown());
    ui.CloseOptions();
    EXPECT_FALSE(ui.optionsPanel->IsShown());
    EXPECT_TRUE(ui.gamePanel->IsShown());
}

TEST(UiTest, RetryHidesTheWarningOnlyWhileTheConnectionIsUp) {
    GameWorld game;
    game.LoadScene(0);
    game.Step(2);
    UI& ui = *UI::instance;
    ASSERT_TRUE(game::InternetChecker::instance);
    ui.warningPanel->Show();
    // A marker value: the refused retry must leave it alone, while the one that succeeds puts the
    // time scale back to 1.
    game.world().time.timeScale = 0.25f;
    // The state is set on the checker itself, and no Step is written between this and the press
    // that is to read it.
    game::InternetChecker::instance->connectionState = false;
    game.Press("Canvas/Warning/Box/Retry");
    EXPECT_TRUE(ui.warningPanel->IsShown());
    EXPECT_FLOAT_EQ(game.world().time.timeScale, 0.25f);
    game::InternetChecker::instance->connectionState = true;
    game.Press("Canvas/Warning/Box/Retry");
    EXPECT_FALSE(ui.warningPanel->IsShown());
    EXPECT_FLOAT_EQ(game.world().time.timeScale, 1);
}

TEST(UiTest, PlayWithoutASoundCatalogueStillFadesToTheStage) {
    GameWorld game;
    game.LoadEmptyScene();
    // Just enough for Play: the manager, the fader that leads to the next scene, and a controller
    // with no panels or labels assigned.
    game.Spawn({{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}});
    game.Spawn({{"template", "templates/fader.json"}});
    game.Spawn({{"name", "Controller"}, {"components", {{{"type", "UI"}}}}});
    game.Step(2);
    // Makes sure the world really has no audio manager, or the test would say nothing about
    // playing without one.
    ASSERT_FALSE(AudioManager::instance);
    UI::instance->PlayGame();
    EXPECT_TRUE(game.StepUntilScene(1));
}

TEST(UiTest, ALabelNamingNoTextIsRefused) {
    GameWorld game;
    game.LoadEmptyScene();
    // Replay differs from the real key replay by one capital letter. It is refused while the label
    // is being spawned, so a misspelt key shows up on loading and not as an empty label.
    const nlohmann::json label = {{"name", "Label"},
                                  {"components", {{{"type", "Text"}}, {{"type", "LocalizedText"}, {"key", "Replay"}}}}};
    EXPECT_THROW(game.Spawn(label), platform::LoadError);
}

TEST(UiTest, TheStageShowsTheReplayLabelOfTheLanguage) {
    for (const char* tag : {"pt-BR", "en-US"}) {
        SCOPED_TRACE(tag);
        GameWorld game(Language(tag));
        game.LoadScene(0);
        game.Step(2);
        game.LoadScene(1);
        game.Step(2);
        // After the second load the instance has to be the stage's controller, and its replay
        // label has to be set before the text below can be read.
        ASSERT_TRUE(UI::instance && UI::instance->replay);
        // The expected words are whole phrases from the language files, so a label left with a
        // placeholder or in the other language fails.
        EXPECT_EQ(UI::instance->replay->text, std::string(tag) == "pt-BR" ? "Jogar de novo" : "Play again");
    }
}

}  // namespace
}  // namespace ui_test
