// The game's own scenes run by the real binary: first and later starts, a damaged store, and the play
// button driven by a script, read back from the trace.
#include "e2e/swerve_run.hpp"
#include "platform/store/preference_store.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace game_flow_e2e_test {
namespace {

using e2e::RunResult;
using e2e::SwerveRun;
using e2e::TempFolder;
using platform::PreferenceStore;

std::filesystem::path StoreFile(const RunResult& result) { return result.dataDir / PreferenceStore::kFileName; }

TEST(GameFlowEndToEnd, TheFirstStartStoresTheDefaultsAndTheSecondSaysSo) {
    TempFolder folder;
    SwerveRun run;
    run.frames = 3;
    run.trace = false;
    RunResult first = e2e::RunSwerve(run, folder);
    ASSERT_EQ(first.status, 0);
    EXPECT_FALSE(first.LogContains("NOT First Time Opening"));
    {
        PreferenceStore store(StoreFile(first));
        EXPECT_EQ(store.GetInt("FIRSTTIMEOPENING", 1), 0);
        EXPECT_EQ(store.GetInt("musicOn"), 1);
        EXPECT_EQ(store.GetInt("sfxOn"), 1);
        EXPECT_EQ(store.GetString("orientation"), "LeftToRight");
    }
    RunResult second = e2e::RunSwerve(run, folder);
    ASSERT_EQ(second.status, 0);
    EXPECT_TRUE(second.LogContains("NOT First Time Opening"));
}

TEST(GameFlowEndToEnd, ADamagedStoreIsMovedAsideAndTheGameStartsWithDefaults) {
    struct Case {
        const char* label;
        bool truncate;  // else garbage
    };
    for (Case c : {Case{"truncated", true}, Case{"garbage", false}}) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        SwerveRun run;
        run.frames = 3;
        run.trace = false;
        const std::filesystem::path file = folder.Path() / "data" / PreferenceStore::kFileName;
        if (c.truncate) {
            ASSERT_EQ(e2e::RunSwerve(run, folder).status, 0);
            std::filesystem::resize_file(file, 100);
        } else {
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << std::string(5000, '\x7f') << "not a store";
        }
        RunResult result = e2e::RunSwerve(run, folder);
        ASSERT_EQ(result.status, 0);
        EXPECT_TRUE(result.LogContains("moved it to")) << (result.logLines.empty() ? "" : result.logLines.front());
        EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt"));
        // Started as a first opening: the defaults are stored again and no "NOT First Time Opening".
        EXPECT_FALSE(result.LogContains("NOT First Time Opening"));
        PreferenceStore store(file);
        EXPECT_EQ(store.GetInt("FIRSTTIMEOPENING", 1), 0);
        EXPECT_EQ(store.GetString("orientation"), "LeftToRight");
    }
}

// Whether the catalogue's source playing `clip` is playing in a traced frame, and the active scene.
bool MusicPlaying(const nlohmann::json& frame, const std::string& clip) {
    for (const auto& object : frame["objects"])
        if (object["path"] == "Essentials")
            for (const auto& [type, fields] : object["components"].items())
                if (type.starts_with("AudioSource") && fields["clip"] == clip) return fields["isPlaying"].get<bool>();
    return false;
}

TEST(GameFlowEndToEnd, ThePlayButtonFadesToTheStageAndSwapsTheMusic) {
    TempFolder folder;
    const std::filesystem::path script = folder.Path() / "script.json";
    std::ofstream(script) << R"({"events": [{"frame": 54, "press": "#Canvas/Game/Play"},
                                     {"frame": 60, "press": "#Canvas/Warning/Box/PlayWithout"}]})";
    SwerveRun run;
    run.frames = 150;
    run.script = script.string();
    run.traceOnly = {"Essentials"};  // the sound catalogue; the scene of each frame is always there
    RunResult result = e2e::RunSwerve(run, folder);
    ASSERT_EQ(result.status, 0);
    ASSERT_EQ(result.trace.size(), 150u);

    int stageFrom = -1;
    for (const auto& frame : result.trace)
        if (frame["scene"] == 1 && stageFrom < 0) stageFrom = frame["frame"].get<int>();
    ASSERT_GT(stageFrom, 0) << "the stage never loaded";
    // Play opens the warning first; play without signing in pressed at 1 s (frame 60, released at 61),
    // then faded out for 0.5 s.
    EXPECT_GE(stageFrom, 88);
    EXPECT_LE(stageFrom, 93);
    const auto& inMenu = result.trace[50];
    const auto& inStage = result.trace[stageFrom + 5];
    EXPECT_TRUE(MusicPlaying(inMenu, "sounds/home_bgm.ogg"));
    EXPECT_FALSE(MusicPlaying(inMenu, "sounds/stage_bgm.ogg"));
    EXPECT_FALSE(MusicPlaying(inStage, "sounds/home_bgm.ogg"));
    EXPECT_TRUE(MusicPlaying(inStage, "sounds/stage_bgm.ogg"));
}

}  // namespace
}  // namespace game_flow_e2e_test
