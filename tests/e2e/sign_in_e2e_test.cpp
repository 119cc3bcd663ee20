// Sign-in and the cloud-saved record through the real binary, driven by scripts pressing the menu's
// sign-in controls and the platform's sheet, read back from the trace, the log and the stored files.
// The menu rewrites its status text with the sign-in state every frame, so that is what the trace shows.
#include "e2e/swerve_run.hpp"
#include "persistence/record_codec.hpp"
#include "platform/services/services_database.hpp"
#include "platform/store/preference_store.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace sign_in_e2e_test {
namespace {

namespace fs = std::filesystem;
using e2e::RunResult;
using e2e::SwerveRun;
using e2e::TempFolder;
using Json = nlohmann::json;

constexpr float kDt = 1.0f / 32.0f;
constexpr const char* kSignedIn = "GameServices: signed in as Player";
constexpr const char* kSaveName = "swerve_record";

constexpr auto Object = e2e::TracedObject;
constexpr auto Field = e2e::TracedField;
std::string Status(const Json& frame) {
    Json text = Field(frame, "Canvas/Game/Status", "Text", "text");
    return text.is_string() ? text.get<std::string>() : "";
}
int Highscore(const Json& frame) {
    Json state = Field(frame, "Essentials/SaveManager", "SaveManager", "State");
    return state.is_object() ? state["Highscore"].get<int>() : -1;
}
bool SheetShownAnywhere(const RunResult& result) {
    for (const Json& frame : result.trace)
        if (!Object(frame, "GameServicesOverlay").is_null()) return true;
    return false;
}

std::optional<int> Login(const RunResult& result) {
    platform::PreferenceStore store(result.dataDir / platform::PreferenceStore::kFileName);
    return store.HasKey("login") ? std::optional<int>(store.GetInt("login")) : std::nullopt;
}

// A run of `seconds` in the menu (and wherever the script leads), pressing the given widgets at the given times.
SwerveRun Scripted(TempFolder& folder, const std::string& name, double seconds,
                   const std::vector<std::pair<double, std::string>>& presses) {
    Json events = Json::array();
    for (const auto& [time, widget] : presses) events.push_back({{"time", time}, {"press", widget}});
    const fs::path script = folder.Path() / (name + ".json");
    std::ofstream(script) << Json{{"events", events}}.dump();
    SwerveRun run;
    run.dt = kDt;
    run.frames = static_cast<std::uint64_t>(seconds / kDt);
    run.extraArgs = {"--size", "135x240"};
    run.traceOnly = {"Canvas/Game/Status", "Essentials/SaveManager", "GameServicesOverlay"};
    if (!presses.empty()) run.script = script.string();
    return run;
}

const std::pair<double, std::string> kPressSignIn{0.5, "#Canvas/Game/SignIn"};
const std::pair<double, std::string> kAcceptSheet{1.0, "#GameServicesOverlay/Panel/SignIn"};
const std::pair<double, std::string> kCancelSheet{1.0, "#GameServicesOverlay/Panel/Cancel"};

TEST(SignInEndToEnd, OneSignInSignsEveryLaterStartInUntilSignOut) {
    TempFolder folder;
    RunResult fresh = e2e::RunSwerve(Scripted(folder, "fresh", 1.5, {}), folder);
    ASSERT_EQ(fresh.status, 0);
    EXPECT_FALSE(fresh.LogContains(kSignedIn));
    EXPECT_FALSE(SheetShownAnywhere(fresh));
    EXPECT_EQ(Login(fresh), std::nullopt);

    RunResult first = e2e::RunSwerve(Scripted(folder, "first", 2, {kPressSignIn, kAcceptSheet}), folder);
    ASSERT_EQ(first.status, 0);
    EXPECT_TRUE(first.LogContains(kSignedIn));
    EXPECT_EQ(Status(first.trace.back()), "True");
    EXPECT_EQ(Login(first), 1);

    for (const char* name : {"second", "third"}) {
        SCOPED_TRACE(name);
        RunResult later = e2e::RunSwerve(Scripted(folder, name, 1.5, {}), folder);
        ASSERT_EQ(later.status, 0);
        EXPECT_TRUE(later.LogContains(kSignedIn));
        EXPECT_FALSE(SheetShownAnywhere(later));
    }

    RunResult leaving = e2e::RunSwerve(Scripted(folder, "leaving", 1.5, {{1.0, "#Canvas/Game/SignOut"}}), folder);
    ASSERT_EQ(leaving.status, 0);
    EXPECT_EQ(Status(leaving.trace.back()), "False");
    EXPECT_EQ(Login(leaving), 0);

    RunResult after = e2e::RunSwerve(Scripted(folder, "after", 1.5, {}), folder);
    ASSERT_EQ(after.status, 0);
    EXPECT_FALSE(after.LogContains(kSignedIn));
}

TEST(SignInEndToEnd, ACancelledSignInRunsNeitherActionAndLeavesLoginAlone) {
    TempFolder folder;
    RunResult result = e2e::RunSwerve(Scripted(folder, "cancel", 2, {kPressSignIn, kCancelSheet}), folder);
    ASSERT_EQ(result.status, 0);
    EXPECT_TRUE(SheetShownAnywhere(result));
    EXPECT_EQ(Status(result.trace.back()), "False");
    EXPECT_FALSE(result.LogContains(kSignedIn));
    EXPECT_EQ(Login(result), std::nullopt);
}

// The sheet is the platform's: it speaks the device's language (--lang), its buttons keep their names.
TEST(SignInEndToEnd, TheSheetSpeaksTheDevicesLanguage) {
    struct Case {
        const char* lang;
        const char* title;
        const char* question;
        const char* signIn;
        const char* cancel;
    };
    const Case cases[] = {{"en-US", "Sign in", "Play as Player?", "Sign in", "Cancel"},
                          {"pt-BR", "Entrar", "Jogar como Jogador?", "Entrar", "Cancelar"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        TempFolder folder;
        SwerveRun run = Scripted(folder, "sheet", 1.0, {kPressSignIn});
        run.lang = c.lang;
        run.extraArgs = {"--size", "360x640"};
        run.screenshots = {"sheet.png"};
        RunResult result = e2e::RunSwerve(run, folder);
        ASSERT_EQ(result.status, 0);
        const Json& last = result.trace.back();
        const std::string panel = "GameServicesOverlay/Panel";
        EXPECT_EQ(Field(last, panel + "/Title", "Text", "text"), c.title);
        EXPECT_EQ(Field(last, panel + "/Message", "Text", "text"), c.question);
        EXPECT_EQ(Field(last, panel + "/SignIn/Label", "Text", "text"), c.signIn);
        EXPECT_EQ(Field(last, panel + "/Cancel/Label", "Text", "text"), c.cancel);
        EXPECT_EQ(e2e::PngSize(result.File("sheet.png")), std::make_pair(360, 640));
    }
}

// Offline, the request cannot be made: it fails at once, in the log and with no sheet.
TEST(SignInEndToEnd, AnUnreachablePlatformFailsTheSignInAtOnce) {
    TempFolder folder;
    SwerveRun run = Scripted(folder, "offline", 1.5, {kPressSignIn});
    run.extraArgs.push_back("--offline");
    RunResult result = e2e::RunSwerve(run, folder);
    ASSERT_EQ(result.status, 0);
    EXPECT_TRUE(result.LogContains("PlayGamesScript: sign-in failed: the game-services platform cannot be reached"));
    EXPECT_FALSE(SheetShownAnywhere(result));
    EXPECT_EQ(Status(result.trace.back()), "False");
    EXPECT_EQ(Login(result), std::nullopt);
}

// The best score of a signed-in run is committed to the platform's saved game; after a restart, once the
// automatic sign-in has completed, the next run's load brings it back. Signed out, nothing is saved.
TEST(SignInEndToEnd, TheBestScoreSurvivesARestartOnlyWhileSignedIn) {
    // Idle in the stage until the restart display: the character is hit three times and dodges the rest.
    constexpr double kIdleStage = 33;
    TempFolder signedOut;
    RunResult alone = e2e::RunSwerve(
        Scripted(signedOut, "alone", 0.75 + kIdleStage,
                 {{0.25, "#Canvas/Game/Play"}, {0.5, "#Canvas/Warning/Box/PlayWithout"}}),
        signedOut);
    ASSERT_EQ(alone.status, 0);
    ASSERT_GT(Highscore(alone.trace.back()), 0) << "the idle run should dodge something";
    EXPECT_EQ(platform::ServicesDatabase(alone.dataDir / platform::ServicesDatabase::kFileName).VersionCount(kSaveName), 0);

    TempFolder folder;
    RunResult first = e2e::RunSwerve(
        Scripted(folder, "first", 2 + kIdleStage, {kPressSignIn, kAcceptSheet, {1.5, "#Canvas/Game/Play"}}), folder);
    ASSERT_EQ(first.status, 0);
    const int best = Highscore(first.trace.back());
    ASSERT_GT(best, 0);
    {
        platform::ServicesDatabase db(first.dataDir / platform::ServicesDatabase::kFileName);
        auto handle = db.Open(kSaveName, platform::ConflictResolutionStrategy::UseLongestPlaytime);
        ASSERT_TRUE(handle);
        EXPECT_EQ(handle->description.rfind("Last save: ", 0), 0u);
        auto bytes = db.Read(*handle);
        ASSERT_TRUE(bytes);
        auto record = game::RecordCodec::Decode(*bytes).record;
        ASSERT_TRUE(record);
        EXPECT_EQ(record->Highscore, best);
        EXPECT_EQ(record->extraLife, 0);
    }

    RunResult restarted = e2e::RunSwerve(Scripted(folder, "restarted", 3, {{1.0, "#Canvas/Game/Play"}}), folder);
    ASSERT_EQ(restarted.status, 0);
    ASSERT_TRUE(restarted.LogContains(kSignedIn));
    EXPECT_EQ(Highscore(restarted.trace.front()), 0) << "a fresh record until a load completes";
    EXPECT_EQ(Highscore(restarted.trace.back()), best);
    EXPECT_EQ(restarted.trace.back().value("scene", -1), 1);
}

}  // namespace
}  // namespace sign_in_e2e_test
