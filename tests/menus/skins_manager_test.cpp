// The skins chooser in the real menu scene: the first opening's defaults, the restored choice, the
// buttons' states and the panel, plus a small fixture for the order in which stored names are matched.
#include "menus/skins_manager.hpp"

#include "flow/game_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/render/sprite.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/panel.hpp"
#include "support/game_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace skins_manager_test {
namespace {

using game::GameManager;
using game::SkinsManager;
using testsupport::GameWorld;

// Parent of the chooser's buttons; a test appends the name of the button it wants.
constexpr const char* kSkins = "Canvas/Skins/Box/";

// A store as the first opening leaves it, with these choices.
void StoreChoice(GameWorld& game, const std::string& skin, const std::string& trail, const std::string& music) {
    // The flag at 0 marks a later opening, so the stored names are restored and not replaced by
    // the defaults.
    auto& store = game.store();
    store.SetInt("FIRSTTIMEOPENING", 0);
    store.SetInt("musicOn", 0);
    store.SetString("orientation", "LeftToRight");
    store.SetString("selectedDiz", skin);
    store.SetString("selectedTrail", trail);
    store.SetString("selectedBGM", music);
}

// Gives a readable word for an empty reference, so a failed comparison prints "(none)" where
// reading the name would need an object.
std::string NameOf(const platform::Ref<platform::GameObject>& item) { return item ? item->name : "(none)"; }

TEST(SkinsManagerTest, TheFirstOpeningChoosesAndStoresTheDefaultsAndLeavesTheFlag) {
    GameWorld game;
    // Capturing starts before the load because the lines checked below are written while the scene
    // is being created.
    platform::LogCapture log;
    game.LoadScene(0);  // creation steps only: the game manager has not started yet
    auto& store = game.store();
    EXPECT_EQ(store.GetString("selectedDiz"), "Diz");
    EXPECT_EQ(store.GetString("selectedTrail"), "DefaultTrail");
    EXPECT_EQ(store.GetString("selectedBGM"), "StageMusic");
    // The fallback is 1, so this holds whether the flag is missing or stored as 1; what it rules
    // out is a 0 written this early. The same call after the step expects 0, which can then come
    // only from the store.
    EXPECT_EQ(store.GetInt("FIRSTTIMEOPENING", 1), 1);
    const std::vector<std::string> expectedOrder{"First Time Opening", "Start aconteceu", "Diz"};
    auto first = std::find(log.Lines().begin(), log.Lines().end(), expectedOrder[0]);
    ASSERT_NE(first, log.Lines().end());
    // Guards the range built below: from the first match there must be at least three lines, as
    // first + 3 would otherwise run past the end.
    ASSERT_GE(log.Lines().end() - first, 3);
    EXPECT_EQ(std::vector<std::string>(first, first + 3), expectedOrder);
    ASSERT_TRUE(GameManager::instance);
    // The names have reached the game manager before the first frame, so a stage that reads them
    // does not depend on a visit to the chooser.
    EXPECT_EQ(GameManager::instance->playerSkin, "Diz");
    EXPECT_EQ(GameManager::instance->playerTrail, "DefaultTrail");
    EXPECT_EQ(GameManager::instance->playerBGM, "StageMusic");
    game.Step();
    EXPECT_EQ(store.GetInt("FIRSTTIMEOPENING", 1), 0);
}

TEST(SkinsManagerTest, ALaterOpeningRestoresTheStoredNamesAndIgnoresUnknownOnes) {
    struct Case {
        const char* label;
        const char* skin;
        const char* trail;
        const char* music;
        const char* expectSkin;
        const char* expectTrail;
        const char* expectMusic;
    };
    // Each kind of item is restored by itself: with Ghost stored, the skin stays Diz while
    // NyanTrail is still taken up. Empty names match no item, so all three stay as the scene set
    // them.
    const Case cases[] = {
        {"all stored", "Nyan", "RainbowTrail", "NyanMusic", "Nyan", "RainbowTrail", "NyanMusic"},
        {"an unknown skin keeps the scene's", "Ghost", "NyanTrail", "StageMusic", "Diz", "NyanTrail", "StageMusic"},
        {"empty names keep the scene's", "", "", "", "Diz", "DefaultTrail", "StageMusic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameWorld game;
        // Must come before LoadScene, since the stored names are read while the scene is being
        // created and started.
        StoreChoice(game, c.skin, c.trail, c.music);
        game.LoadScene(0);
        game.Step();
        ASSERT_TRUE(SkinsManager::instance);
        EXPECT_EQ(NameOf(SkinsManager::instance->selectedDiz), c.expectSkin);
        EXPECT_EQ(NameOf(SkinsManager::instance->selectedTrail), c.expectTrail);
        EXPECT_EQ(NameOf(SkinsManager::instance->selectedBGM), c.expectMusic);
        // A name no item carries is left in the store as it was, and not handed on.
        EXPECT_EQ(game.store().GetString("selectedDiz"), c.skin);
        EXPECT_EQ(game.store().GetString("selectedTrail"), c.trail);
        // The manager gets the name of the item in use and not the stored one: for Ghost it holds
        // Diz while the store keeps Ghost.
        EXPECT_EQ(GameManager::instance->playerSkin, c.expectSkin);
        EXPECT_EQ(GameManager::instance->playerTrail, c.expectTrail);
        EXPECT_EQ(GameManager::instance->playerBGM, c.expectMusic);
    }
}

TEST(SkinsManagerTest, TheChosenItemsButtonCannotBePressedAgainAndTheOthersCan) {
    GameWorld game;
    game.LoadScene(0);
    game.Step(2);
    game.Press("Canvas/Game/Skins");
    game.Step();
    SkinsManager& chooser = *SkinsManager::instance;
    EXPECT_TRUE(chooser.skinsPanel->IsShown());
    EXPECT_FALSE(chooser.gamePanel->IsShown());

    // Both helpers look the button up again on each call, so they show its state at that moment
    // and can be used before and after a press.
    auto button = [&](const char* name) { return game.Get(std::string(kSkins) + name).GetComponent<platform::Button>(); };
    auto picture = [&](const char* name) {
        return game.Get(std::string(kSkins) + name).GetComponent<platform::Image>()->sprite;
    };
    // The chosen item is marked in two ways that have to agree: its button cannot be pressed and
    // it carries the selected picture. The others can be pressed and carry the available one.
    EXPECT_FALSE(button("DizButton")->interactable);
    EXPECT_EQ(picture("DizButton"), chooser.selected);
    EXPECT_TRUE(button("NyanButton")->interactable);
    EXPECT_EQ(picture("NyanButton"), chooser.available);

    // One press for each kind, skin, trail and music. The kinds do not disturb each other, so
    // three items are chosen at the end.
    game.Press(std::string(kSkins) + "NyanButton");
    game.Press(std::string(kSkins) + "RainbowTrailButton");
    game.Press(std::string(kSkins) + "NyanMusicButton");
    game.Step();
    for (const char* chosen : {"NyanButton", "RainbowTrailButton", "NyanMusicButton"}) {
        SCOPED_TRACE(chosen);
        EXPECT_FALSE(button(chosen)->interactable);
        EXPECT_EQ(picture(chosen), chooser.selected);
    }
    // DizButton, DefaultTrailButton and StageMusicButton were the chosen ones at the start, so
    // this also shows that choosing another item frees the earlier one.
    for (const char* other : {"DizButton", "DefaultTrailButton", "NyanTrailButton", "StageMusicButton"}) {
        SCOPED_TRACE(other);
        EXPECT_TRUE(button(other)->interactable);
        EXPECT_EQ(picture(other), chooser.available);
    }
    // The choice is stored on the press itself; closing the panel, further down, is not needed to
    // keep it.
    EXPECT_EQ(game.store().GetString("selectedDiz"), "Nyan");
    EXPECT_EQ(game.store().GetString("selectedTrail"), "RainbowTrail");
    EXPECT_EQ(game.store().GetString("selectedBGM"), "NyanMusic");
    EXPECT_EQ(GameManager::instance->playerBGM, "NyanMusic");

    // A press on the chosen one changes nothing: it is not interactable.
    game.store().SetString("selectedDiz", "marker");
    game.Press(std::string(kSkins) + "NyanButton");
    EXPECT_EQ(game.store().GetString("selectedDiz"), "marker");

    // Closing swaps the two panels back, the reverse of what the Skins button did.
    game.Press(std::string(kSkins) + "Close");
    game.Step();
    EXPECT_FALSE(chooser.skinsPanel->IsShown());
    EXPECT_TRUE(chooser.gamePanel->IsShown());
}

// Each pass runs over the whole list: when two items carry the stored name, the later one is chosen.
TEST(SkinsManagerTest, WhenSeveralItemsCarryTheStoredNameTheLastInTheListWins) {
    GameWorld game;
    game.LoadEmptyScene();
    // Spawned ahead of the chooser, so the manager that receives the chosen names already exists.
    game.Spawn({{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}});
    StoreChoice(game, "Twin", "Trail", "Tune");
    // The twins sit under parents A and B because two children of one parent with the same name
    // could not be told apart by path. In the list, A's twin comes first and B's third, with the
    // trail between them, so a search that stopped at the first match would pick A's.
    game.Spawn({{"name", "SkinsManager"},
                {"components",
                 {{{"type", "SkinsManager"},
                   {"allSkins", {"#SkinsManager/A/Twin", "#SkinsManager/Trail", "#SkinsManager/B/Twin", "#SkinsManager/Tune"}}}}},
                {"children",
                 {{{"name", "A"}, {"children", {{{"name", "Twin"}}}}},
                  {{"name", "B"}, {"children", {{{"name", "Twin"}}}}},
                  {{"name", "Trail"}},
                  {{"name", "Tune"}}}}});
    // No Step has run: the choice is made during the spawn itself.
    ASSERT_TRUE(SkinsManager::instance);
    ASSERT_TRUE(SkinsManager::instance->selectedDiz);
    // Compared by path, since both candidates have the same name.
    EXPECT_EQ(SkinsManager::instance->selectedDiz->Path(), "SkinsManager/B/Twin");
    EXPECT_EQ(NameOf(SkinsManager::instance->selectedTrail), "Trail");
    EXPECT_EQ(NameOf(SkinsManager::instance->selectedBGM), "Tune");
}

}  // namespace
}  // namespace skins_manager_test
