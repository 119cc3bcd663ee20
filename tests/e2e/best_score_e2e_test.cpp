// The best score on the menu through the real binary, across restarts and sign-ins: a signed-in start
// shows the cloud's best once the automatic sign-in has completed, without a run or the skins panel.
// Read back from the trace and from the platform's saved game.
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

}  // namespace
}  // namespace best_score_e2e_test
}  // namespace e2e
