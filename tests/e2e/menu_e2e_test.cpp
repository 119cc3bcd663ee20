// The menu through the real binary, headless, driven by scripts and read back from its traces, its
// store and its exit status: languages, the switches, the chosen side, skin, trail and music across a
// restart, the warning before the first play, and the Back key.
#include "platform/store/preference_store.hpp"
#include "swerve_run.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace e2e {
namespace menu_e2e_test {
namespace {

using Json = nlohmann::json;
using platform::PreferenceStore;

// Each test turns timed presses and keys into a script, runs the game for a fixed number of frames
// through RunMenu, and then looks up objects by path in chosen trace frames. The frame indexes are
// picked to fall between two scripted events, so changing an event's time means checking the
// indexes that follow it. Trace index i is frame i + 1, at (i + 1) / 60 s. Starts that share a
// TempFolder share stored settings; a new folder acts as a fresh install.
const Json* Traced(const Json& frame, const std::string& path) {
    for (const Json& o : frame["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

// A missing object, component or field gives a JSON null, which equals neither a string nor a
// boolean. A check against false therefore fails when the path was not traced, instead of passing
// by accident.
Json Field(const Json& frame, const std::string& path, const std::string& component, const std::string& field) {
    const Json* o = Traced(frame, path);
    if (!o || !(*o)["components"].contains(component)) return nullptr;
    return (*o)["components"][component].value(field, Json());
}

// Unlike Field, this gives false both for an inactive object and for one absent from the frame, so
// a path has to be in the run's traced list for a false result to tell the two apart from a
// missing trace.
bool Active(const Json& frame, const std::string& path) {
    const Json* o = Traced(frame, path);
    return o && (*o)["active"].get<bool>();
}

// Whether the catalogue's source of that clip plays in the frame.
bool Playing(const Json& frame, const std::string& clip) {
    const Json* essentials = Traced(frame, "Essentials");
    if (!essentials) return false;
    // One object carries several audio sources under keys that share this prefix, so the clip
    // decides which one is meant. The first match settles the answer.
    for (const auto& [type, fields] : (*essentials)["components"].items())
        if (type.starts_with("AudioSource") && fields["clip"] == clip) return fields["isPlaying"].get<bool>();
    return false;
}

// A run of `frames` frames at 1/60 s with these script events, in `folder` (kept for a restart). Only
// the `traced` objects are traced, without what lies below them: the paths the checks read.
RunResult RunMenu(const TempFolder& folder, const Json& events, std::uint64_t frames, std::vector<std::string> traced,
                  const std::string& lang = "en-US", std::vector<std::string> extraArgs = {}) {
    const auto script = folder.Path() / "script.json";
    // A second run in the same folder overwrites this script. The temporary stream is closed by
    // the end of the statement, before the game reads it.
    std::ofstream(script) << Json{{"events", events}}.dump();
    SwerveRun run;
    run.frames = frames;
    run.lang = lang;
    run.script = script.string();
    run.extraArgs = std::move(extraArgs);
    run.traceAlone = std::move(traced);
    return RunSwerve(run, folder);
}

Json Press(double time, const std::string& path) { return {{"time", time}, {"press", "#" + path}}; }
Json Escape(double time) { return {{"time", time}, {"key", "press"}, {"name", "Escape"}}; }

const char* kPlay = "Canvas/Game/Play";
const char* kPlayWithout = "Canvas/Warning/Box/PlayWithout";

TEST(MenuEndToEnd, AFreshInstallShowsTheLabelsOfTheDeviceLanguage) {
    struct Case {
        const char* tag;
        const char* play;
        const char* signIn;
        const char* sfx;
    };
    // Both Portuguese tags expect the Portuguese labels; French and Klingon have none of their own
    // here and expect the English ones.
    const Case cases[] = {{"pt-BR", "Jogar", "Entrar", "Efeitos sonoros"},
                          {"pt-PT", "Jogar", "Entrar", "Efeitos sonoros"},
                          {"en-US", "Play", "Sign in", "Sound effects"},
                          {"fr", "Play", "Sign in", "Sound effects"},
                          {"tlh-Latn", "Play", "Sign in", "Sound effects"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // A new folder for each tag keeps anything stored under one language from reaching the
        // next.
        TempFolder folder;
        RunResult result = RunMenu(folder, Json::array(), 3,
                                   {"Canvas/Game/Play/Label", "Canvas/Game/SignIn/Caption", "Canvas/Options/Box/Sfx"}, c.tag);
        ASSERT_EQ(result.status, 0);
        const Json& last = result.trace.back();
        EXPECT_EQ(Field(last, "Canvas/Game/Play/Label", "Text", "text"), c.play);
        EXPECT_EQ(Field(last, "Canvas/Game/SignIn/Caption", "Text", "text"), c.signIn);
        // No event opens the options panel, so its label must be translated while the panel is
        // still closed.
        EXPECT_EQ(Field(last, "Canvas/Options/Box/Sfx", "Text", "text"), c.sfx);
    }
}

TEST(MenuEndToEnd, TheMusicSwitchStopsAndRestartsTheMenuMusicAndTheEffectsSwitchPlaysNothing) {
    TempFolder folder;
    const char* kMusic = "Canvas/Options/Box/MusicSwitch";
    const char* kSfx = "Canvas/Options/Box/SfxSwitch";
    RunResult result = RunMenu(folder,
                           {Press(0.6, "Canvas/Game/Options"), Press(1.0, kMusic), Press(1.5, kSfx), Press(2.0, kMusic)},
                           150, {"Essentials", kMusic, kSfx});
    ASSERT_EQ(result.status, 0);
    const auto& trace = result.trace;
    auto picture = [&](std::size_t i, const char* path) { return Field(trace[i], path, "Image", "sprite"); };
    // Index 30 is about 0.52 s, before the first press at 0.6 s, so this is the state of a fresh
    // install.
    EXPECT_TRUE(Playing(trace[30], "sounds/home_bgm.ogg"));
    EXPECT_EQ(picture(30, kMusic), "sprites/music_on.svg");
    // Between the presses: off, then the effects switched off with the music still off.
    EXPECT_FALSE(Playing(trace[80], "sounds/home_bgm.ogg"));
    // Index 80 is 1.35 s, between the music press at 1.0 s and the effects press at 1.5 s.
    EXPECT_EQ(picture(80, kMusic), "sprites/music_off.svg");
    // Index 110 is 1.85 s, after the effects press and before the music is switched back on at 2.0
    // s.
    EXPECT_FALSE(Playing(trace[110], "sounds/home_bgm.ogg")) << "the effects switch started something";
    EXPECT_EQ(picture(110, kSfx), "sprites/sfx_off.svg");
    EXPECT_TRUE(Playing(trace.back(), "sounds/home_bgm.ogg"));
    EXPECT_EQ(picture(trace.size() - 1, kMusic), "sprites/music_on.svg");
    // The store is opened only after the game has exited, so it shows what was really written to
    // disk.
    PreferenceStore store(result.dataDir / PreferenceStore::kFileName);
    EXPECT_EQ(store.GetInt("musicOn"), 1);
    EXPECT_EQ(store.GetInt("sfxOn"), 0);
}

TEST(MenuEndToEnd, TheChosenSideSurvivesARestart) {
    TempFolder folder;
    const std::vector<std::string> sides = {"Canvas/Options/Box/Side/RightToLeft", "Canvas/Options/Box/Side/LeftToRight"};
    RunResult first = RunMenu(folder, {Press(0.6, "Canvas/Game/Options"), Press(1.0, sides[0])}, 80, sides);
    ASSERT_EQ(first.status, 0);
    // Without events, the toggles of this start can only come from what the first one stored.
    RunResult second = RunMenu(folder, Json::array(), 3, sides);
    ASSERT_EQ(second.status, 0);
    // Read after the second start, this also shows that opening the menu again did not overwrite
    // the choice.
    EXPECT_EQ(PreferenceStore(second.dataDir / PreferenceStore::kFileName).GetString("orientation"), "RightToLeft");
    const Json& shown = second.trace.back();
    EXPECT_EQ(Field(shown, "Canvas/Options/Box/Side/RightToLeft", "Toggle", "isOn"), true);
    // Both toggles are checked, because a restored side must also leave the opposite one off.
    EXPECT_EQ(Field(shown, "Canvas/Options/Box/Side/LeftToRight", "Toggle", "isOn"), false);
}

// A skin, trail and music chosen in the menu dress the next run, in this start and after a restart;
// the chosen buttons cannot be pressed again.
TEST(MenuEndToEnd, TheChosenSkinTrailAndMusicShowInTheNextRunAndSurviveARestart) {
    TempFolder folder;
    const std::string box = "Canvas/Skins/Box/";
    const std::vector<std::string> chosenButtons = {"NyanButton", "RainbowTrailButton", "NyanMusicButton"};
    const std::vector<std::string> otherButtons = {"DizButton", "DefaultTrailButton", "NyanTrailButton",
                                                   "StageMusicButton"};
    // The objects of both scenes go into one list, since the same trace serves the menu checks and
    // the stage checks.
    std::vector<std::string> traced = {"Player/Nyan", "Player/Diz", "Player/RainbowTrail", "Player/DefaultTrail",
                                       "Essentials"};
    for (const auto* buttons : {&chosenButtons, &otherButtons})
        for (const std::string& button : *buttons) traced.push_back(box + button);
    RunResult first = RunMenu(folder,
                          {Press(0.6, "Canvas/Game/Skins"), Press(1.0, box + "NyanButton"),
                           Press(1.3, box + "RainbowTrailButton"), Press(1.6, box + "NyanMusicButton"),
                           Press(2.0, box + "Close"), Press(2.4, kPlay), Press(2.8, kPlayWithout)},
                          260, traced);
    ASSERT_EQ(first.status, 0);
    // Index 118 is about 1.98 s: the last choice was pressed at 1.6 s and Close follows at 2.0 s.
    const Json& chosen = first.trace[118];  // 2 s: the skins panel still open
    for (const std::string& button : chosenButtons)
        EXPECT_EQ(Field(chosen, box + button, "Button", "interactable"), false) << button;
    for (const std::string& button : otherButtons)
        EXPECT_EQ(Field(chosen, box + button, "Button", "interactable"), true) << button;

    // The skins panel is not touched in this start, so what the stage shows comes from the store.
    RunResult second = RunMenu(folder, {Press(0.6, kPlay), Press(1.0, kPlayWithout)}, 160, traced);
    ASSERT_EQ(second.status, 0);
    for (const RunResult* run : {&first, &second}) {
        const Json& stage = run->trace.back();
        // If the stage never loaded, the player checks below would fail for a misleading reason,
        // so the scene is settled first.
        ASSERT_EQ(stage["scene"], 1);
        EXPECT_TRUE(Active(stage, "Player/Nyan"));
        EXPECT_FALSE(Active(stage, "Player/Diz"));
        EXPECT_TRUE(Active(stage, "Player/RainbowTrail"));
        EXPECT_FALSE(Active(stage, "Player/DefaultTrail"));
        EXPECT_TRUE(Playing(stage, "sounds/nyan_bgm.ogg"));
        EXPECT_FALSE(Playing(stage, "sounds/stage_bgm.ogg"));
    }
}

// Play while signed out: the warning the first time only; "Retry" closes it while connected and
// keeps it while offline.
TEST(MenuEndToEnd, TheFirstPlayWhileSignedOutOpensTheWarningAndTheSecondGoesStraightOn) {
    TempFolder online;
    const std::vector<std::string> traced = {"Canvas/Warning", "InternetChecker"};
    RunResult result =
        RunMenu(online, {Press(0.6, kPlay), Press(1.0, "Canvas/Warning/Box/Retry"), Press(1.4, kPlay)}, 150, traced);
    ASSERT_EQ(result.status, 0);
    // Index 50 is 0.85 s, between Play at 0.6 s and Retry at 1.0 s: the warning holds the game in
    // the menu scene.
    EXPECT_TRUE(Active(result.trace[50], "Canvas/Warning"));
    EXPECT_EQ(result.trace[50]["scene"], 0);
    // Index 75 is about 1.27 s, after Retry and before the second Play at 1.4 s, so Retry alone
    // closed the warning.
    EXPECT_FALSE(Active(result.trace[75], "Canvas/Warning"));
    EXPECT_EQ(result.trace.back()["scene"], 1);

    TempFolder offline;
    RunResult cut =
        RunMenu(offline, {Press(0.6, kPlay), Press(1.0, "Canvas/Warning/Box/Retry")}, 90, traced, "en-US", {"--offline"});
    ASSERT_EQ(cut.status, 0);
    // The run ends at 1.5 s, half a second after Retry, which gives the warning time to close if
    // it were going to.
    EXPECT_TRUE(Active(cut.trace.back(), "Canvas/Warning"));
    // This ties the open warning to the lost connection rather than to a Retry press that did
    // nothing.
    EXPECT_EQ(Field(cut.trace.back(), "InternetChecker", "InternetChecker", "connectionState"), false);
}

TEST(MenuEndToEnd, EscapeClosesPanelsAndAsksBeforeQuitting) {
    TempFolder folder;
    RunResult result = RunMenu(folder,
                           {Press(0.6, "Canvas/Game/Options"), Escape(1.0), Escape(1.4), Press(1.8, "Canvas/QuitAsk/Box/No"),
                            Press(2.2, kPlay), Press(2.6, kPlayWithout), Escape(4.5)},
                           300, {"Canvas/Options", "Canvas/QuitAsk"});
    ASSERT_EQ(result.status, 0);
    const auto& trace = result.trace;
    // The indexes step between the events: 55 is 0.93 s, before the first Escape; 75 is 1.27 s,
    // before the second; 100 is 1.68 s, before No; 125 is 2.1 s, before Play.
    EXPECT_TRUE(Active(trace[55], "Canvas/Options"));
    EXPECT_FALSE(Active(trace[75], "Canvas/Options"));
    EXPECT_FALSE(Active(trace[75], "Canvas/QuitAsk")) << "the first Escape belonged to the options";
    EXPECT_TRUE(Active(trace[100], "Canvas/QuitAsk"));
    EXPECT_FALSE(Active(trace[125], "Canvas/QuitAsk"));
    // The last Escape comes at 4.5 s in the stage, and the run ends at 5 s still in that scene:
    // there it does not lead back to the menu.
    EXPECT_EQ(trace.back()["scene"], 1);

    TempFolder quitting;
    // The limit of 600 frames is far more than needed, so a short trace can only mean that the
    // game ended by itself.
    RunResult quit = RunMenu(quitting, {Escape(0.6), Press(1.0, "Canvas/QuitAsk/Box/Yes")}, 600, {"Canvas/QuitAsk"});
    EXPECT_EQ(quit.status, 0);
    // Yes is pressed at 1.0 s, frame 60, which leaves fewer than 40 further frames for the game to
    // close.
    EXPECT_LT(quit.trace.size(), 100u) << "Yes ends the application";
}

}  // namespace
}  // namespace menu_e2e_test
}  // namespace e2e
