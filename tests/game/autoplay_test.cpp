// The game playing itself in a headless world: runs back to back through the game's own buttons,
// the character steered only by the pointer, and a quit from the menu at the end.
#include "game/autoplay.hpp"
#include "gameplay/player.hpp"
#include "gameplay/score.hpp"
#include "platform/core/game_object.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/load_error.hpp"
#include "platform/device/device.hpp"
#include "platform/input/input.hpp"
#include "support/game_world.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace game {
namespace autoplay_test {
namespace {

constexpr float kDt = 1.0f / 30.0f;
constexpr std::uint64_t kSeed = 4;
constexpr int kMaxFrames = 20000;  // far more than two runs take

TEST(Autoplay, PlaysRunsBackToBackByThePointerAndQuitsFromTheMenu) {
    testsupport::GameWorld game({.seed = kSeed, .dt = kDt});
    game.LoadScene(0);
    platform::World& world = game.world();
    Autoplay& bot = world.AddService<Autoplay>(world, platform::AutoplayRequest{kSeed, 2}, AutoplayButtons::Load(game.assets()));
    platform::Input& input = game.input();
    platform::Device& device = world.GetOrAddService<platform::Device>();

    std::vector<int> scores;          // at each death
    int stageLoads = 0, adFrames = 0;
    int movesWhilePlaying = 0, movesWithoutTouch = 0;
    platform::Ref<Player> counted;
    Player* was = nullptr;
    float lastY = 0;
    bool touchedBefore = false;
    int frames = 0;
    for (; frames < kMaxFrames && !device.QuitRequested(); ++frames) {
        game.Step();
        Player* player = Player::Find(world);
        if (player != was && player) ++stageLoads;
        adFrames += world.Find("AdNetworkScreen") != nullptr;
        if (player && player->isDead && counted != player) {
            counted = player;
            scores.push_back(Score::instance->score);
        }
        // While the run is on, the character moves only after the pointer has: the bot has no other
        // way to steer it than the finger's drag.
        const bool playing = player && player == was && player->isDone && !player->isDead;
        const float y = player ? player->transform().position().y : 0;
        if (playing && y != lastY) {
            ++movesWhilePlaying;
            if (!touchedBefore) ++movesWithoutTouch;
        }
        touchedBefore = input.touchCount() > 0 && input.GetTouch(0).phase == platform::TouchPhase::Moved;
        lastY = y;
        was = player;
    }

    ASSERT_TRUE(device.QuitRequested()) << "no quit within " << frames << " frames";
    EXPECT_EQ(bot.RunsOver(), 2u);
    EXPECT_EQ(world.scenes.ActiveBuildIndex(), 0) << "it quits from the menu";
    EXPECT_EQ(stageLoads, 2);
    ASSERT_EQ(scores.size(), 2u);
    for (int score : scores) EXPECT_GT(score, 0);
    EXPECT_GT(adFrames, 0) << "the interstitial of the game over was never on screen";
    EXPECT_GT(movesWhilePlaying, 20);
    EXPECT_EQ(movesWithoutTouch, 0);
}

// The buttons are the bot's only knowledge of the scenes: without Play among them it stays in the menu,
// and with it (and "play without" signing in) it reaches the stage.
TEST(Autoplay, PressesOnlyTheButtonsItIsGiven) {
    struct Case {
        const char* name;
        std::vector<std::string> playing;
        int scene;
    };
    const std::vector<Case> cases = {{"no Play", {}, 0}, {"Play", {"Canvas/Game/Play"}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::GameWorld game({.seed = kSeed, .dt = kDt});
        game.LoadScene(0);
        AutoplayButtons buttons = AutoplayButtons::Load(game.assets());
        buttons.playing = c.playing;
        game.world().AddService<Autoplay>(game.world(), platform::AutoplayRequest{kSeed, 1}, buttons);
        game.StepSeconds(4.0f);
        EXPECT_EQ(game.world().scenes.ActiveBuildIndex(), c.scene);
    }
}

// The file that names them is held to its keys, as every data file is.
TEST(Autoplay, AButtonsFileWithAnUnknownKeyIsALoadError) {
    testsupport::TempFolder folder("swerve-autoplay");
    std::ofstream(folder.File(AutoplayButtons::kFile))
        << R"({"cover": "A", "coverClose": "A/Close", "always": [], "playing": [], "leaving": [], "leavng": []})";
    testsupport::GameWorld game;
    platform::Assets assets(game.world(), folder.Path());
    try {
        AutoplayButtons::Load(assets);
        FAIL() << "a misspelt key was taken";
    } catch (const platform::LoadError& e) {
        EXPECT_EQ(e.file, AutoplayButtons::kFile);
        EXPECT_NE(std::string(e.what()).find("leavng"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace autoplay_test
}  // namespace game
