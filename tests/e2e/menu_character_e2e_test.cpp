// The menu's character wears the chosen skin, through the real binary: at once when another skin is
// chosen in the skins panel, after a restart, and back again when the first skin is chosen.
#include "swerve_run.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace e2e {
namespace menu_character_e2e_test {
namespace {

using Json = nlohmann::json;

// Each start of the game gets a script of timed presses and one shared data folder, so a skin
// stored by one start is there for the next to read. MenuRun prepares a start, RunSwerve carries
// it out, and Picture reads the character's sprite from a traced frame. The three starts depend on
// their order: choose, restart, choose back.
constexpr float kDt = 1.0f / 32.0f;
constexpr const char* kCharacter = "Canvas/Game/Diz";

// Trace index 0 holds frame 1, so 1.0 s is frame 32 at index 31. Less than one frame's time would
// wrap the unsigned subtraction.
std::size_t IndexAt(double seconds) { return static_cast<std::size_t>(seconds / kDt) - 1; }

Json Picture(const Json& frame) { return TracedField(frame, kCharacter, "Image", "sprite"); }

SwerveRun MenuRun(const TempFolder& folder, const std::string& name, const Json& events, double seconds) {
    const auto script = folder.Path() / (name + ".json");
    // The temporary stream closes with this statement, so the script is complete on disk before
    // the game starts.
    std::ofstream(script) << Json{{"events", events}}.dump();
    SwerveRun run;
    run.dt = kDt;
    run.frames = static_cast<std::uint64_t>(seconds / kDt);
    run.script = script.string();
    run.dataDir = folder.Path() / "data";  // the same device for every start
    run.extraArgs = {"--size", "135x240"};
    run.traceAlone = {kCharacter};
    return run;
}

Json Press(double time, const std::string& path) { return {{"time", time}, {"press", "#Canvas/Skins/Box/" + path}}; }

TEST(MenuCharacter, WearsTheChosenSkinFromTheMomentItIsChosen) {
    TempFolder folder;
    const Json choosing = {{{"time", 0.7}, {"press", "#Canvas/Game/Skins"}}, Press(1.2, "NyanButton"),
                           Press(1.5, "Close")};
    const RunResult first = RunSwerve(MenuRun(folder, "choose", choosing, 2.5), folder);
    ASSERT_EQ(first.status, 0) << ::testing::PrintToString(first.stderrLines);
    // Index 31 falls after the panel is opened at 0.7 s but before the press at 1.2 s.
    EXPECT_EQ(Picture(first.trace[IndexAt(1.0)]), "sprites/diz_0.svg") << "the default skin at the first opening";
    EXPECT_EQ(Picture(first.trace.back()), "sprites/pixel_0.svg") << "the chosen skin, back on the main panel";

    const RunResult restarted = RunSwerve(MenuRun(folder, "restart", Json::array(), 1), folder);
    ASSERT_EQ(restarted.status, 0);
    // This start has no events, so its first frame can only show the stored skin.
    EXPECT_EQ(Picture(restarted.trace.front()), "sprites/pixel_0.svg") << "the stored choice after a restart";

    const Json back = {{{"time", 0.7}, {"press", "#Canvas/Game/Skins"}}, Press(1.2, "DizButton"), Press(1.5, "Close")};
    const RunResult again = RunSwerve(MenuRun(folder, "back", back, 2.5), folder);
    ASSERT_EQ(again.status, 0);
    EXPECT_EQ(Picture(again.trace.back()), "sprites/diz_0.svg");
}

}  // namespace
}  // namespace menu_character_e2e_test
}  // namespace e2e
