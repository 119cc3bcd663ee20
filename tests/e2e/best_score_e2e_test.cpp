// The best score on the menu through the real binary, across restarts and sign-ins: a signed-in start
// shows the cloud's best once the automatic sign-in has completed, without a run or the skins panel;
// a best made while signed out is still there after a restart; and signing in keeps the larger of the
// device's and the cloud's best, in the menu and in the cloud. Read back from the trace and from the
// platform's saved game.
#include "persistence/cloud_variables.hpp"
#include "persistence/record_codec.hpp"
#include "platform/services/services_database.hpp"
#include "swerve_run.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace e2e {
namespace best_score_e2e_test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using platform::ServicesDatabase;

constexpr float kDt = 1.0f / 32.0f;
constexpr const char* kSaveName = "swerve_record";
constexpr const char* kBestLabel = "Canvas/Game/Best/Score";
// Idle in the stage until the restart display: the character is hit three times and dodges the rest.
constexpr double kIdleRun = 33;

int Highscore(const Json& frame) {
    const Json state = TracedField(frame, "Essentials/SaveManager", "SaveManager", "State");
    return state.is_object() ? state["Highscore"].get<int>() : -1;
}

std::string BestShown(const Json& frame) {
    const Json text = TracedField(frame, kBestLabel, "Text", "text");
    return text.is_string() ? text.get<std::string>() : "";
}

// A run of `seconds` from the menu on the device folder `data`, pressing the given widgets at the given times.
SwerveRun Session(const TempFolder& folder, const fs::path& data, const std::string& name, double seconds,
                  const std::vector<std::pair<double, std::string>>& presses) {
    Json events = Json::array();
    for (const auto& [time, widget] : presses) events.push_back({{"time", time}, {"press", "#" + widget}});
    const fs::path script = folder.Path() / (name + ".json");
    std::ofstream(script) << Json{{"events", events}}.dump();
    SwerveRun run;
    run.dt = kDt;
    run.frames = static_cast<std::uint64_t>(seconds / kDt);
    run.dataDir = data;
    run.extraArgs = {"--size", "135x240"};
    run.traceAlone = {kBestLabel, "Canvas/Game/Status", "Essentials/SaveManager"};
    if (!presses.empty()) run.script = script.string();
    return run;
}

const std::vector<std::pair<double, std::string>> kSignIn = {{0.5, "Canvas/Game/SignIn"},
                                                             {1.0, "GameServicesOverlay/Panel/SignIn"}};
const std::vector<std::pair<double, std::string>> kPlaySignedOut = {{0.25, "Canvas/Game/Play"},
                                                                    {0.5, "Canvas/Warning/Box/PlayWithout"}};

// The record of the platform's saved game, none when it holds none.
std::optional<game::CloudVariables> CloudRecord(const fs::path& data) {
    ServicesDatabase db(data / ServicesDatabase::kFileName);
    auto handle = db.Open(kSaveName, platform::ConflictResolutionStrategy::UseLongestPlaytime);
    if (!handle) return std::nullopt;
    auto bytes = db.Read(*handle);
    return bytes ? game::RecordCodec::Decode(*bytes).record : std::nullopt;
}

// Puts a record in the platform's saved game, as another device of the same account would have.
void CommitToCloud(const fs::path& data, game::CloudVariables record) {
    ServicesDatabase db(data / ServicesDatabase::kFileName);
    auto handle = db.Open(kSaveName, platform::ConflictResolutionStrategy::UseLongestPlaytime);
    ASSERT_TRUE(handle);
    ASSERT_TRUE(db.Commit(*handle, "Last save: elsewhere", game::RecordCodec::Encode(record), 1));
}

TEST(MenuBestScore, ASignedInStartShowsTheCloudsBestOnceTheAutomaticSignInCompletes) {
    TempFolder folder;
    const fs::path data = folder.Path() / "data";
    const RunResult first = RunSwerve(Session(folder, data, "sign-in", 2, kSignIn), folder);
    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(TracedField(first.trace.back(), "Canvas/Game/Status", "Text", "text"), "True");
    CommitToCloud(data, {.Highscore = 42, .extraLife = 0});

    // In the menu only: no run and no skins panel asks for a load.
    const RunResult restarted = RunSwerve(Session(folder, data, "restart", 2, {}), folder);
    ASSERT_EQ(restarted.status, 0);
    ASSERT_TRUE(restarted.LogContains("GameServices: signed in as Player"));
    EXPECT_EQ(BestShown(restarted.trace.front()), "0") << "a fresh record until a load completes";
    EXPECT_EQ(BestShown(restarted.trace[static_cast<std::size_t>(1.0 / kDt)]), "42");
    EXPECT_EQ(BestShown(restarted.trace.back()), "42");
    const auto cloud = CloudRecord(data);
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->Highscore, 42);
}

class SignedOutBest : public ::testing::Test {
protected:
    // One lost run while signed out on a fresh device, shared by the checks (and made once for all
    // their processes); each check goes on from a copy of its device folder.
    static inline RunResult alone;
    static inline int best = 0;

    static void SetUpTestSuite() {
        TempFolder scripts;
        SwerveRun run = Session(scripts, {}, "alone", 0.75 + kIdleRun, kPlaySignedOut);
        run.dataDir.reset();
        alone = SharedRun(run);
        if (!alone.trace.empty()) best = Highscore(alone.trace.back());
    }
    static void TearDownTestSuite() { alone = {}; }

    void SetUp() override {
        ASSERT_EQ(alone.status, 0);
        ASSERT_GT(best, 0) << "the idle run should dodge something";
        fs::copy(alone.dataDir, data, fs::copy_options::recursive);
    }

    TempFolder folder;
    fs::path data = folder.Path() / "data";
};

TEST_F(SignedOutBest, IsStillThereAfterARestart) {
    EXPECT_FALSE(CloudRecord(data)) << "signed out, nothing goes to the cloud";
    const RunResult restarted = RunSwerve(Session(folder, data, "restart", 1, {}), folder);
    ASSERT_EQ(restarted.status, 0);
    EXPECT_EQ(BestShown(restarted.trace.front()), std::to_string(best));
    EXPECT_EQ(BestShown(restarted.trace.back()), std::to_string(best));
}

// At sign-in the larger of the device's best and the cloud's stays, on the menu and in the cloud: a
// lower cloud value does not replace the device's, and a higher one does.
TEST_F(SignedOutBest, SigningInKeepsTheLargerOfTheDevicesAndTheCloudsBest) {
    struct Case {
        const char* label;
        std::optional<int> cloud;  // none: the account has no saved game yet
        int kept;
    };
    const std::vector<Case> cases = {{"no saved game", std::nullopt, best},
                                     {"a lower cloud best", 1, best},
                                     {"a higher cloud best", best + 1000, best + 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder caseFolder;
        const fs::path device = caseFolder.Path() / "data";
        fs::copy(data, device, fs::copy_options::recursive);
        if (c.cloud) CommitToCloud(device, {.Highscore = *c.cloud, .extraLife = 0});
        const RunResult signedIn = RunSwerve(Session(caseFolder, device, "sign-in", 3, kSignIn), caseFolder);
        ASSERT_EQ(signedIn.status, 0);
        ASSERT_EQ(TracedField(signedIn.trace.back(), "Canvas/Game/Status", "Text", "text"), "True");
        EXPECT_EQ(BestShown(signedIn.trace.back()), std::to_string(c.kept));
        const auto cloud = CloudRecord(device);
        ASSERT_TRUE(cloud);
        EXPECT_EQ(cloud->Highscore, c.kept);
        EXPECT_EQ(cloud->extraLife, 0);
    }
}

}  // namespace
}  // namespace best_score_e2e_test
}  // namespace e2e
