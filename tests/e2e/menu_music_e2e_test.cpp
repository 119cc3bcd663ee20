// The menu music after a run, through the real binary: a session is played in a test world (the menu,
// a run lost by a finger that seeks the obstacles out, the restart display's menu button), written
// down as a script, and played again by the binary, whose trace says which music plays where.
#include "e2e/drag_bot.hpp"
#include "e2e/script_recorder.hpp"
#include "e2e/swerve_run.hpp"

#include <gtest/gtest.h>

#include <string>

namespace e2e {
namespace menu_music_e2e_test {
namespace {

using Json = nlohmann::json;

constexpr float kDt = 1.0f / 32.0f;
constexpr std::uint64_t kSeed = 11;

bool Shown(testsupport::GameWorld& game, const char* path) { return game.world().Find(path) != nullptr; }
int ActiveScene(testsupport::GameWorld& game) { return game.world().scenes.ActiveBuildIndex(); }

// Whether the catalogue's source of `clip` is playing in the frame.
bool Playing(const Json& frame, const std::string& clip) {
    const Json essentials = TracedObject(frame, "Essentials");
    if (essentials.is_null()) return false;
    for (const auto& [type, fields] : essentials["components"].items())
        if (type.starts_with("AudioSource") && fields["clip"] == clip) return fields["isPlaying"].get<bool>();
    return false;
}

// The menu (with the music switched off first unless `musicOn`), a lost run, and back to the menu for a
// second. Returns the script's frame count, 0 when the session did not go as planned.
std::uint64_t PlaySession(ScriptRecorder& player, testsupport::GameWorld& game, bool musicOn) {
    game.LoadScene(0);
    player.Wait(0.7f);
    if (!musicOn) {
        player.Press("Canvas/Game/Options");
        player.Wait(0.4f);
        player.Press("Canvas/Options/Box/MusicSwitch");
        player.PressKey("Escape");  // closes the options
        player.Wait(0.4f);
    }
    player.Press("Canvas/Game/Play");
    if (!player.WaitUntil([&] { return Shown(game, "Canvas/Warning/Box/PlayWithout"); }, 1)) return 0;
    player.Press("Canvas/Warning/Box/PlayWithout");
    if (!player.WaitUntil([&] { return ActiveScene(game) == 1; }, 2)) return 0;
    {
        DragBot bot(game, DragBot::Mode::Seek);
        player.beforeEachFrame = [&] { bot.BeforeFrame(); };
        const bool lost = player.WaitUntil([&] { return Shown(game, "Canvas/RestartDisplay"); }, 60);
        player.beforeEachFrame = nullptr;
        player.AddEvents(bot.Script()["events"]);
        if (!lost) return 0;
    }
    // The interstitial lies over the restart display until its close button can be pressed.
    if (!player.WaitUntil([&] { return Shown(game, "AdNetworkScreen"); }, 1)) return 0;
    player.Wait(1.2f);
    player.Press("AdNetworkScreen/Screen/Close");
    player.Press("Canvas/RestartDisplay/Menu");
    if (!player.WaitUntil([&] { return ActiveScene(game) == 0; }, 2)) return 0;
    player.Wait(1);
    return player.Frames();
}

TEST(MenuMusic, BackFromARunTheMenuPlaysItsMusicWhenTheMusicIsOn) {
    for (bool musicOn : {true, false}) {
        SCOPED_TRACE(musicOn ? "music on" : "music off");
        testsupport::GameWorld game({.seed = kSeed, .dt = kDt});
        ScriptRecorder player(game);
        const std::uint64_t frames = PlaySession(player, game, musicOn);
        ASSERT_GT(frames, 0u) << "the session in the test world did not go as planned";

        TempFolder folder;
        player.Save(folder.Path() / "session.json");
        SwerveRun run;
        run.seed = kSeed;
        run.dt = kDt;
        run.frames = frames;
        run.script = (folder.Path() / "session.json").string();
        run.extraArgs = {"--size", "135x240"};
        run.traceAlone = {"Essentials"};
        const RunResult result = RunSwerve(run, folder);
        ASSERT_EQ(result.status, 0) << ::testing::PrintToString(result.stderrLines);
        const auto& trace = result.trace;
        ASSERT_EQ(trace.size(), frames);

        std::size_t stage = 0;
        while (stage < trace.size() && trace[stage]["scene"] != 1) ++stage;
        std::size_t menu = stage;
        while (menu < trace.size() && trace[menu]["scene"] != 0) ++menu;
        ASSERT_LT(menu + 16, trace.size()) << "the binary did not come back to the menu";
        EXPECT_TRUE(Playing(trace[15], "sounds/home_bgm.ogg")) << "at the first opening, before any switch";
        EXPECT_FALSE(Playing(trace[menu - 1], "sounds/home_bgm.ogg")) << "in the stage";
        // Every frame from the one the menu is there in, for its first half second.
        int menuMusic = 0, stageMusic = 0;
        for (std::size_t i = menu; i < menu + 16; ++i) {
            menuMusic += Playing(trace[i], "sounds/home_bgm.ogg");
            stageMusic += Playing(trace[i], "sounds/stage_bgm.ogg");
        }
        EXPECT_EQ(menuMusic, musicOn ? 16 : 0);
        EXPECT_EQ(stageMusic, 0);
    }
}

}  // namespace
}  // namespace menu_music_e2e_test
}  // namespace e2e
