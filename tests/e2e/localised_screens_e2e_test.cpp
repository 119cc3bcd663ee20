// The platform's screens as a Portuguese player meets them in the real binary: the leaderboard's name,
// the empty board's line and every achievement's name and description in the device's language, read
// back from the trace of a run that signs in and opens the screen.
#include "e2e/swerve_run.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace localised_screens_e2e_test {
namespace {

using e2e::RunResult;
using e2e::SwerveRun;
using e2e::TempFolder;
using Json = nlohmann::json;

// A power of two, so the step is exact in float and the script's times fall on whole steps: 0.5 s
// is 16 of them.
constexpr float kDt = 1.0f / 32.0f;
constexpr const char* kPanel = "GameServicesOverlay/Panel";

// Signs in from the menu, accepts the sheet and presses `screenButton`; the last frame shows its screen.
RunResult OpenScreen(const TempFolder& folder, const std::string& screenButton, const std::string& lang) {
    // The order matters: the sheet's own SignIn button is there to press only after the menu's
    // button has opened the sheet, and the last second lets the sign-in finish before the screen
    // is asked for. Json::array keeps the outer list an array, while each inner list of key and
    // value pairs becomes an object.
    const Json events = Json::array({{{"time", 0.5}, {"press", "#Canvas/Game/SignIn"}},
                                     {{"time", 1.0}, {"press", "#GameServicesOverlay/Panel/SignIn"}},
                                     {{"time", 2.0}, {"press", screenButton}}});
    const std::filesystem::path script = folder.Path() / "script.json";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the binary starts.
    std::ofstream(script) << Json{{"events", events}}.dump();
    SwerveRun run;
    run.dt = kDt;
    // 80 steps of 1/32 s make 2.5 s, which leaves half a second after the last press for the
    // screen to appear.
    run.frames = 80;
    run.lang = lang;
    run.script = script.string();
    run.extraArgs = {"--size", "135x240"};
    run.traceOnly = {"GameServicesOverlay"};
    return e2e::RunSwerve(run, folder);
}

// Reads the last frame, so the trace must hold at least one. A text that is not found gives
// "(none)", which a failed comparison then tells apart from an empty label.
std::string TextAt(const RunResult& result, const std::string& path) {
    const Json text = e2e::TracedField(result.trace.back(), std::string(kPanel) + "/" + path, "Text", "text");
    return text.is_string() ? text.get<std::string>() : "(none)";
}

TEST(LocalisedScreens, TheLeaderboardSpeaksPortugueseAndItsEmptyLineHasTheWholeRow) {
    TempFolder folder;
    const RunResult result = OpenScreen(folder, "#Canvas/Game/Leaderboard", "pt-BR");
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(TextAt(result, "Title"), "Recordes");
    EXPECT_EQ(TextAt(result, "Rows/Row0/Left"), "Nenhuma pontuação ainda");
    // The object itself must be absent; a right column with an empty text would fail here.
    EXPECT_EQ(e2e::FindTraced(result.trace.back(), std::string(kPanel) + "/Rows/Row0/Right"), nullptr);
    const Json anchor = e2e::TracedField(result.trace.back(), std::string(kPanel) + "/Rows/Row0/Left", "RectTransform",
                                         "anchorMax");
    // Indexing a const Json that is not an array throws, so this stops the test first.
    ASSERT_TRUE(anchor.is_array());
    EXPECT_EQ(anchor[0], 1.0) << "a line alone on its row is not squeezed beside an empty right column";
}

TEST(LocalisedScreens, AchievementsShowTheirNamesAndDescriptionsInTheDevicesLanguage) {
    struct Case {
        const char* lang;
        const char* firstName;
        const char* firstDescription;
        const char* lastName;
        const char* lastDescription;
        const char* state;
    };
    const Case cases[] = {
        {"pt-BR", "Primeiro voo", "Termine uma partida", "Sobrevivente", "Desvie de 100 obstáculos em uma partida",
         "Bloqueada"},
        {"en-US", "First flight", "Finish a run", "Survivor", "Dodge 100 obstacles in one run", "Locked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        // A new folder for each language, so that no sign-in or setting stored by the pt-BR run
        // reaches the en-US one.
        TempFolder folder;
        const RunResult result = OpenScreen(folder, "#Canvas/Game/Achievements", c.lang);
        ASSERT_EQ(result.status, 0);
        EXPECT_EQ(TextAt(result, "Rows/Row0/Left"), c.firstName);
        EXPECT_EQ(TextAt(result, "Rows/Row0/Detail"), c.firstDescription);
        EXPECT_EQ(TextAt(result, "Rows/Row0/Right"), c.state);
        EXPECT_EQ(TextAt(result, "Rows/Row4/Left"), c.lastName);
        EXPECT_EQ(TextAt(result, "Rows/Row4/Detail"), c.lastDescription);
    }
}

}  // namespace
}  // namespace localised_screens_e2e_test
