/*
 * Runs GameManager in simulated worlds and checks what it stores, which music it starts and what
 * it asks of the objects around it. The tests prepare the preference store or the scene first,
 * then load or spawn the manager and step frames, because it reads its surroundings when it
 * starts. Results are read through GameManager::instance, the store, captured logs and Playing(),
 * which looks at the sound catalogue of AudioManager::instance. The later tests use an empty
 * scene, where the manager meets just the neighbours that the test puts there.
 */
#include "flow/game_manager.hpp"

#include "audio/audio_manager.hpp"
#include "flow/fader.hpp"
#include "menus/skins_manager.hpp"
#include "locale/translation.hpp"
#include "platform/core/log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/sound/audio_source.hpp"
#include "platform/store/preference_store.hpp"
#include "support/game_world.hpp"
#include "support/recording_services.hpp"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>

namespace game_manager_test {
namespace {

using game::AudioManager;
using game::GameManager;
using platform::LogCapture;
using testsupport::GameWorld;

// Which of the catalogue's sounds are playing now.
std::vector<std::string> Playing() {
    // Names come in catalogue order, and the tests compare the whole list, so one sound too many
    // fails as surely as a missing one. Without an audio manager the list is empty.
    std::vector<std::string> names;
    if (!AudioManager::instance) return names;
    for (const game::Sound& sound : AudioManager::instance->sounds)
        if (sound.source && sound.source->isPlaying()) names.push_back(sound.name);
    return names;
}

using Names = std::vector<std::string>;

template <class T>
int Count(GameWorld& game) {
    int n = 0;
    // Adds one for each live object that has a T, however many it carries; destroyed objects still
    // in the list are passed over.
    for (auto& object : game.world().Objects()) n += !object->IsDestroyed() && object->GetComponent<T>();
    return n;
}

TEST(GameManagerTest, TheFirstStartStoresTheDefaultsAndPlaysTheMenuMusic) {
    // Declared outside the inner block so that the folder outlives the first world and the second
    // one opens the same stored data.
    testsupport::TempFolder data("swerve-data");
    {
        GameWorld game(data.Path());
        LogCapture log;
        game.LoadScene(0);
        game.Step();
        platform::PreferenceStore& store = game.store();
        // The fallback is 1, so reading 0 proves that the key was written and is not merely
        // absent.
        EXPECT_EQ(store.GetInt("FIRSTTIMEOPENING", 1), 0);
        EXPECT_EQ(store.GetInt("musicOn"), 1);
        EXPECT_EQ(store.GetInt("sfxOn"), 1);
        EXPECT_EQ(store.GetString("orientation"), "LeftToRight");
        ASSERT_TRUE(GameManager::instance);
        EXPECT_EQ(GameManager::instance->orientation, "LeftToRight");
        EXPECT_TRUE(GameManager::instance->musicOn);
        EXPECT_TRUE(GameManager::instance->sfxOn);
        EXPECT_EQ(log.Count("NOT First Time Opening"), 0);
        EXPECT_EQ(Playing(), Names{"Home_BGM"});
        // Both languages come with the manager.
        ASSERT_TRUE(GameManager::instance->ptbr && GameManager::instance->enUS);
        EXPECT_EQ(GameManager::instance->ptbr->Options, "Opções");
        EXPECT_EQ(GameManager::instance->enUS->replay, "Play again");
    }
    // The first world has ended by now, so what this one knows of the earlier start comes from the
    // folder.
    GameWorld second(data.Path());
    LogCapture log;
    second.LoadScene(0);
    second.Step();
    EXPECT_EQ(log.Count("NOT First Time Opening"), 1);
    EXPECT_EQ(Playing(), Names{"Home_BGM"});
}

// A later start reads what the options stored last.
struct LaterStart {
    // The ints and texts are put in the store before the scene loads; music is the exact list
    // expected from Playing(), and orientation is what the manager itself should hold.
    const char* label;
    std::map<std::string, int> ints;
    std::map<std::string, std::string> texts;
    Names music;
    const char* orientation;
};

TEST(GameManagerTest, ALaterStartFollowsTheStoredSettings) {
    const LaterStart cases[] = {
        {"music off", {{"FIRSTTIMEOPENING", 0}, {"musicOn", 0}, {"sfxOn", 1}}, {{"orientation", "RightToLeft"}}, {}, "RightToLeft"},
        {"music on, any non-zero value", {{"FIRSTTIMEOPENING", 0}, {"musicOn", 7}}, {{"orientation", "LeftToRight"}}, {"Home_BGM"}, "LeftToRight"},
        {"no orientation stored", {{"FIRSTTIMEOPENING", 0}, {"musicOn", 1}}, {}, {"Home_BGM"}, ""},
    };
    for (const LaterStart& c : cases) {
        SCOPED_TRACE(c.label);
        GameWorld game;
        for (auto& [key, value] : c.ints) game.store().SetInt(key, value);
        for (auto& [key, value] : c.texts) game.store().SetString(key, value);
        LogCapture log;
        game.LoadScene(0);
        game.Step();
        EXPECT_EQ(log.Count("NOT First Time Opening"), 1);
        EXPECT_EQ(Playing(), c.music);
        EXPECT_EQ(GameManager::instance->orientation, c.orientation);
        // A later start writes no default orientation: in the third case nothing is stored, the
        // manager holds an empty text and the store still gives an empty text.
        EXPECT_EQ(game.store().GetString("orientation"), c.texts.count("orientation") ? c.texts.at("orientation") : "");
        EXPECT_EQ(game.store().GetInt("FIRSTTIMEOPENING", 1), 0);
    }
}

TEST(GameManagerTest, TheSwitchesFollowTheStoreByTheNextFrame) {
    GameWorld game;
    game.LoadScene(0);
    game.Step();
    GameManager& manager = *GameManager::instance;
    // Written straight to the store without telling the manager, so a single frame has to be
    // enough for it to notice.
    game.store().SetInt("musicOn", 0);
    game.store().SetInt("sfxOn", 0);
    game.Step();
    EXPECT_FALSE(manager.musicOn);
    EXPECT_FALSE(manager.sfxOn);
    // Any value but 0 means on, so 2 switches the effects back on, while the music stays off
    // because its own key is still 0.
    game.store().SetInt("sfxOn", 2);
    game.Step();
    EXPECT_FALSE(manager.musicOn);
    EXPECT_TRUE(manager.sfxOn);
}

// The music after menu -> stage -> menu -> stage, with the given switch and chosen music.
struct MusicCase {
    // playerBGM is given to the manager once, in the menu; inStage is expected on both visits to
    // the stage.
    const char* label;
    bool musicOn;
    std::string playerBGM;
    Names inStage;
    Names backInMenu;
};

TEST(GameManagerTest, EachSceneChangeStartsTheMusicOfTheNewScene) {
    const MusicCase cases[] = {
        {"stage music", true, "", {"Stage_BGM"}, {"Home_BGM"}},
        {"chosen music by name", true, "NyanMusic", {"Nyan_BGM"}, {"Home_BGM"}},
        {"name compared exactly", true, "nyanmusic", {"Stage_BGM"}, {"Home_BGM"}},
        {"music off", false, "NyanMusic", {}, {}},
    };
    for (const MusicCase& c : cases) {
        SCOPED_TRACE(c.label);
        GameWorld game;
        // Marks this as a later start, so that the manager goes by the musicOn stored next; a
        // first start stores defaults of its own.
        game.store().SetInt("FIRSTTIMEOPENING", 0);
        game.store().SetInt("musicOn", c.musicOn);
        game.LoadScene(0);
        game.Step();
        // The menu keeps playing Home_BGM whatever is chosen here; the name counts when the stage
        // begins, where NyanMusic gives Nyan_BGM and nyanmusic falls back to Stage_BGM.
        GameManager::instance->playerBGM = c.playerBGM;
        EXPECT_EQ(Playing(), c.musicOn ? Names{"Home_BGM"} : Names{});

        game.StepSeconds(0.6f);  // the menu's fade-in
        game.Press("Canvas/Game/Play");
        game.Press("Canvas/Warning/Box/PlayWithout");  // the first press while signed out offers to sign in
        ASSERT_TRUE(game.StepUntilScene(1));
        EXPECT_EQ(Playing(), c.inStage);

        game.StepSeconds(0.6f);
        // Switched on by hand in place of losing a run, so that its Menu button can be pressed.
        game.Get("Canvas").transform.Find("RestartDisplay")->gameObject().SetActive(true);
        game.Press("Canvas/RestartDisplay/Menu");
        ASSERT_TRUE(game.StepUntilScene(0));
        game.Step();
        // The menu's music again, in place of the stage's, also of the alternative music that only a lost
        // run stops. The menu's copy of the essentials removed itself: one manager, one catalogue.
        EXPECT_EQ(Playing(), c.backInMenu);
        EXPECT_EQ(Count<GameManager>(game), 1);
        EXPECT_EQ(Count<AudioManager>(game), 1);

        game.StepSeconds(0.6f);
        // Play alone is enough this time, since the offer to sign in came with the first press.
        game.Press("Canvas/Game/Play");
        ASSERT_TRUE(game.StepUntilScene(1));
        // The choice was set before the first visit, so hearing it again shows that the manager
        // kept it through the return to the menu.
        EXPECT_EQ(Playing(), c.inStage);
    }
}

TEST(GameManagerTest, TwoManagersRestartTheOneStageSoundRatherThanLayerIt) {
    GameWorld game;
    game.LoadScene(0);
    game.Step();
    game.Spawn({{"name", "GameManager 2"}, {"components", {{{"type", "GameManager"}}}}});
    game.Step();
    // The second manager stays alive beside the first, so both are there when the scene changes.
    ASSERT_EQ(Count<GameManager>(game), 2);

    // Silences the menu's music beforehand, so that Playing() shows what the scene change itself
    // started.
    AudioManager::instance->Stop("Home_BGM");
    GameManager::instance->FadeToLevel(1);
    ASSERT_TRUE(game.StepUntilScene(1));
    // Taken by its place in the catalogue; the name check below stops the test if the order of the
    // sounds changes.
    const game::Sound& stage = AudioManager::instance->sounds[1];
    ASSERT_EQ(stage.name, "Stage_BGM");
    EXPECT_EQ(Playing(), Names{"Stage_BGM"});
    // Playing() sees just one source for each catalogue entry, so a second layer of the same clip
    // would escape it. All audio sources on the manager's object are counted instead.
    int stageSources = 0;
    for (auto* source : AudioManager::instance->gameObject().GetComponents<platform::AudioSource>())
        stageSources += source->clip == stage.clip && source->isPlaying();
    EXPECT_EQ(stageSources, 1);
    EXPECT_LT(stage.source->time(), 0.05f);
}

TEST(GameManagerTest, CurrentSceneIsTheActiveBuildIndexAlsoDuringTheFadeOut) {
    GameWorld game;
    game.LoadScene(0);
    game.Step();
    GameManager& manager = *GameManager::instance;
    EXPECT_EQ(manager.currentScene(), 0);
    manager.FadeToLevel(1);
    // Ten frames fall within the fade-out, so asking for scene 1 must not change the answer before
    // the scene is really loaded.
    game.Step(10);
    EXPECT_EQ(manager.currentScene(), 0);
    ASSERT_TRUE(game.StepUntilScene(1));
    EXPECT_EQ(manager.currentScene(), 1);
}

TEST(GameManagerTest, ASceneChangeWithoutAFaderIsLoggedAndIgnored) {
    GameWorld game;
    game.LoadEmptyScene();
    game.Spawn({{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}});
    game.Step();
    ASSERT_FALSE(game::Fader::instance);
    // Capturing begins after the manager's start, so the message found below belongs to the
    // request.
    LogCapture log;
    GameManager::instance->FadeToLevel(1);
    // Long enough for a fade to have run its course, had the request started one.
    game.Step(60);
    EXPECT_EQ(game.world().scenes.ActiveBuildIndex(), GameWorld::kEmptyScene);
    EXPECT_TRUE(log.Contains("no fader"));
}

// The manager's neighbours: it copies the choice of the chooser on the object named "SkinsManager", and
// asks for a cloud load at its start.
class GameManagerNeighboursTest : public ::testing::Test {
protected:
    void SetUp() override { game.LoadEmptyScene(); }
    // Call this after the choosers are set up: the frame stepped here is the manager's start, when
    // it copies the chosen names.
    GameManager& StartManager() {
        game.Spawn({{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}});
        game.Step();
        return *GameManager::instance;
    }
    // A chooser on an object of that name, with the items Diz, Stars and NyanMusic as its children;
    // `chosen` names the items selected as skin, trail and music ("" for none).
    game::SkinsManager& Chooser(const std::string& name, const std::array<std::string, 3>& chosen) {
        platform::GameObject& object =
            game.Spawn({{"name", name}, {"children", {{{"name", "Diz"}}, {{"name", "Stars"}}, {{"name", "NyanMusic"}}}}});
        auto& chooser = object.AddComponent<game::SkinsManager>();
        // Looks the item up under this chooser's own name, because two choosers may have children
        // of the same names: Chooser/Diz is not SkinsManager/Diz. An empty name gives a null
        // selection.
        auto item = [&](const std::string& item) {
            return item.empty() ? nullptr : &game.Get(name + "/" + item);
        };
        chooser.selectedDiz = item(chosen[0]);
        chooser.selectedTrail = item(chosen[1]);
        chooser.selectedBGM = item(chosen[2]);
        return chooser;
    }
    // The cloud load tests below leave this world idle and build a fresh one for each case.
    GameWorld game;
};

TEST_F(GameManagerNeighboursTest, TheChosenNamesComeFromTheObjectNamedSkinsManager) {
    Chooser("SkinsManager", {"Diz", "Stars", "NyanMusic"});
    GameManager& manager = StartManager();
    EXPECT_EQ(manager.playerSkin, "Diz");
    EXPECT_EQ(manager.playerTrail, "Stars");
    EXPECT_EQ(manager.playerBGM, "NyanMusic");
}

TEST_F(GameManagerNeighboursTest, WithoutTheChooserTheNamesAreLeftAlone) {
    // A manager that took the first chooser it met, whatever its object is called, would come away
    // with Diz and Stars.
    Chooser("Chooser", {"Diz", "Stars", ""});  // not named SkinsManager
    Chooser("SkinsManager", {"", "", ""});      // named so, nothing selected
    GameManager& manager = StartManager();
    EXPECT_EQ(manager.playerSkin, "");
    EXPECT_EQ(manager.playerTrail, "");
    EXPECT_EQ(manager.playerBGM, "");
}

// The gateway of the essentials starts before the manager; the manager asks it for one cloud load, and
// only while a user is signed in.
TEST_F(GameManagerNeighboursTest, TheManagerAsksForACloudLoadOnceAtItsStartWhenSignedIn) {
    for (bool signedIn : {true, false}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        GameWorld world;
        world.LoadEmptyScene();
        std::vector<std::string> calls;
        auto services = std::make_unique<testsupport::RecordingServices>(calls);
        // Set before the services are moved into the world, and installed before the spawn, so
        // that the gateway and the manager find them at their start.
        services->signedIn = signedIn;
        platform::GameServices::Install(world.world(), std::move(services));
        world.Spawn({{"name", "Essentials"},
                     {"children",
                      {{{"name", "SaveManager"}, {"components", {{{"type", "SaveManager"}}}}},
                       {{"name", "PlayGames"}, {"components", {{{"type", "PlayGamesScript"}, {"enableSaveGame", true},
                                                                {"cloudSaveName", "record"}}}}},
                       {{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}}}}});
        world.Step(5);
        // Comparing the whole list after five frames also catches a load that is repeated.
        EXPECT_EQ(calls, signedIn ? std::vector<std::string>{"load"} : std::vector<std::string>{});
    }
}

// A platform whose sign-in completes when the test says so, as a real one completes some frames later.
class LateSignIn : public testsupport::RecordingServices {
public:
    using RecordingServices::RecordingServices;
    // Keeps the completion instead of calling it, so the sign-in stays open until Complete() is
    // called.
    void Authenticate(Done completion) override { pending = std::move(completion); }
    void Complete(bool success) {
        // Set before the completion runs, so that whatever it triggers already sees the new state.
        signedIn = success;
        // Emptied before the call: a second Complete() calls nothing, and a new request made from
        // within the completion is not wiped out.
        if (pending) std::exchange(pending, nullptr)(success);
    }
    Done pending;
};

// With "login" set, the gateway signs in by itself at its start and the manager finds nobody signed in
// yet: its one load comes when that sign-in completes, and only when it succeeds.
TEST_F(GameManagerNeighboursTest, TheManagersLoadWaitsForTheAutomaticSignIn) {
    for (bool success : {true, false}) {
        SCOPED_TRACE(success ? "signed in" : "sign-in failed");
        GameWorld world;
        world.LoadEmptyScene();
        world.store().SetInt("login", 1);
        std::vector<std::string> calls;
        auto services = std::make_unique<LateSignIn>(calls);
        services->signedIn = false;
        // Keeps a way to reach the services after the world takes them over on the next line. The
        // name does not disturb platform:: there, because a name before :: is looked up among
        // namespaces and types, not variables.
        LateSignIn& platform = *services;
        platform::GameServices::Install(world.world(), std::move(services));
        world.Spawn({{"name", "Essentials"},
                     {"children",
                      {{{"name", "SaveManager"}, {"components", {{{"type", "SaveManager"}}}}},
                       {{"name", "PlayGames"}, {"components", {{{"type", "PlayGamesScript"}, {"enableSaveGame", true},
                                                                {"cloudSaveName", "record"}}}}},
                       {{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}}}}});
        world.Step(5);
        ASSERT_TRUE(platform.pending) << "no automatic sign-in was asked for";
        // The sign-in is still open, so five frames have passed without a load.
        EXPECT_EQ(calls, std::vector<std::string>{});
        platform.Complete(success);
        world.Step(5);
        // After a failed sign-in the list stays empty; after a successful one it holds exactly one
        // load.
        EXPECT_EQ(calls, success ? std::vector<std::string>{"load"} : std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace game_manager_test
