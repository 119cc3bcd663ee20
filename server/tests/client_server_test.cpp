// The game's own online client, HttpGameServices behind the GameServices interface the game calls,
// against the real swerve-server binary on a PostgreSQL cluster of its own: what a player's device does
// with the server, end to end over loopback, with nothing standing in for either side. Each device is a
// world of the game's with a data folder of its own; waits are counted in frames, and every wait has a
// bound, so that a server that stops answering fails the test instead of holding it.
#include "platform/core/log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/services/game_services.hpp"
#include "platform/services/online/account_file.hpp"
#include "platform/services/online/http_game_services.hpp"
#include "platform/ui/text.hpp"
#include "protocol/fields.hpp"
#include "protocol/route.hpp"
#include "support/api_client.hpp"
#include "support/game_world.hpp"
#include "support/postgres_cluster.hpp"
#include "support/server_process.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace client_server_test {
namespace {

namespace fs = std::filesystem;
using platform::ConflictResolutionStrategy;
using platform::DataSource;
using platform::GameServices;
using platform::HttpGameServices;
using platform::SavedGameHandle;
using platform::SavedGameStatus;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kBoard = "leaderboard_best_score";
constexpr const char* kSave = "swerve_record";
constexpr const char* kSheet = "GameServicesOverlay/Panel";
// At 2 ms a frame at least, about 20 s: far more than loopback needs, short of CTest's limit.
constexpr int kMostFrames = 10000;

// The game's settings for this server: one leaderboard, and answers waited for as on a slow network.
platform::ServicesSettings Settings(const std::string& player) {
    platform::ServicesSettings s;
    s.player = player;
    s.leaderboards = {{kBoard, "Best scores", ""}};
    s.connectTimeoutMs = 2000;
    s.timeoutMs = 5000;
    return s;
}

// One device: the game's world on its own data folder, its platform the online one at `url`.
class Device {
public:
    Device(const std::string& url, const std::string& player) : game(data.Path()) {
        game.LoadEmptyScene();
        auto online = std::make_unique<HttpGameServices>(
            game.world(), Settings(player), HttpGameServices::Options{url, data.File(platform::AccountFile::kFileName)});
        client = online.get();
        services = &GameServices::Install(game.world(), std::move(online));
        services->Configure(true);
        services->SetDebugLogging(true);
        services->Activate();
    }

    // Frames until `done` holds, at most kMostFrames; whether it held.
    template <class Done>
    bool StepUntil(Done done) {
        for (int frames = 0; !done(); ++frames) {
            if (frames == kMostFrames) return false;
            game.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    std::string SheetText(const std::string& label) {
        auto* object = game.world().Find(std::string(kSheet) + "/" + label);
        return object ? object->GetComponent<platform::Text>()->text : "";
    }
    void Press(const std::string& button) { game.Press(std::string(kSheet) + "/" + button); }

    // The first sign-in on this device: the sheet asks, and the player accepts.
    std::optional<bool> SignInOnTheSheet() {
        std::optional<bool> result;
        services->Authenticate([&](bool ok) { result = ok; });
        if (!StepUntil([&] { return game.world().Find(std::string(kSheet) + "/SignIn") != nullptr; })) return result;
        Press("SignIn");
        StepUntil([&] { return result.has_value(); });
        return result;
    }
    std::optional<bool> Report(std::int64_t score) {
        std::optional<bool> result;
        services->ReportScore(kBoard, score, [&](bool ok) { result = ok; });
        StepUntil([&] { return result.has_value(); });
        return result;
    }
    struct Opened {
        SavedGameStatus status = SavedGameStatus::InternalError;
        SavedGameHandle handle;
    };
    Opened Open() {
        std::optional<Opened> opened;
        services->OpenSavedGame(kSave, DataSource::ReadNetworkOnly, ConflictResolutionStrategy::UseLongestPlaytime,
                                [&](SavedGameStatus s, SavedGameHandle h) { opened = Opened{s, h}; });
        StepUntil([&] { return opened.has_value(); });
        return opened.value_or(Opened{});
    }
    Opened Commit(const SavedGameHandle& handle, const Bytes& bytes) {
        std::optional<Opened> committed;
        services->CommitUpdate(handle, "Last save: now", bytes,
                               [&](SavedGameStatus s, SavedGameHandle h) { committed = Opened{s, h}; });
        StepUntil([&] { return committed.has_value(); });
        return committed.value_or(Opened{});
    }
    std::optional<Bytes> Read(const SavedGameHandle& handle) {
        std::optional<Bytes> read;
        services->ReadSavedData(handle, [&](SavedGameStatus s, Bytes b) {
            read = s == SavedGameStatus::Success ? std::move(b) : Bytes{0xEE};
        });
        StepUntil([&] { return read.has_value(); });
        return read;
    }
    // The leaderboard screen once its rows have come: "rank. name score" a row.
    std::vector<std::string> LeaderboardRows() {
        services->ShowLeaderboards();
        std::vector<std::string> rows;
        if (!StepUntil([&] { return SheetText("Rows/Row0/Left") != "Loading..." && client->PendingCompletions() == 0; }))
            return rows;
        for (int i = 0; game.world().Find(std::string(kSheet) + "/Rows/Row" + std::to_string(i)); ++i) {
            const std::string row = "Rows/Row" + std::to_string(i);
            rows.push_back(SheetText(row + "/Left") + " " + SheetText(row + "/Right"));
        }
        return rows;
    }

    testsupport::TempFolder data{"swerve-client"};
    testsupport::GameWorld game;
    GameServices* services = nullptr;
    HttpGameServices* client = nullptr;  // the same platform, for what only the online one offers
};

class ClientAgainstServer : public testing::Test {
protected:
    void SetUp() override {
        const std::string databaseUrl = server_test::PostgresCluster::Shared().CreateDatabase();
        // Scores far above what a minute-old account could have played are still plausible here.
        process = std::make_unique<server_test::ServerProcess>(
            databaseUrl, folder.File("server.log"),
            std::vector<std::string>{"--config", SWERVE_SERVER_CONFIG, "--port", "0", "--points-per-second", "1000000"});
        ASSERT_TRUE(process->Start()) << process->Log();
        url = "http://127.0.0.1:" + std::to_string(process->Port());
        api = std::make_unique<server_test::ApiClient>(process->Port());
    }

    testsupport::TempFolder folder{"swerve-client-server"};
    std::unique_ptr<server_test::ServerProcess> process;
    std::unique_ptr<server_test::ApiClient> api;
    std::string url;
};

// Sign-in, a score report, the top 100 and the screen's top rows, a saved game committed, a stale
// commit from the same version kept beside it and settled at the next open by longest play time, and
// a transfer code that signs a second device in to the same account and its saved game.
TEST_F(ClientAgainstServer, TheGamesClientSignsInReportsSavesAndMovesToASecondDevice) {
    platform::LogCapture log;
    Device ana(url, "Ana");
    ASSERT_EQ(ana.SignInOnTheSheet(), true) << process->Log();
    EXPECT_TRUE(ana.services->IsAuthenticated());
    EXPECT_FALSE(ana.client->PlayerId().empty());
    EXPECT_TRUE(fs::exists(ana.data.File(platform::AccountFile::kFileName)));

    // The report, as the server's answer says it: the best score it keeps, and nothing it does not send.
    ASSERT_EQ(ana.Report(1234), true) << process->Log();
    EXPECT_TRUE(log.Contains("GameServices: score 1234 reported to leaderboard_best_score (best 1234)"));
    ASSERT_EQ(ana.Report(1000), true);
    EXPECT_TRUE(log.Contains("GameServices: score 1000 reported to leaderboard_best_score (best 1234)"));
    EXPECT_FALSE(log.Contains("rank"));

    Device bia(url, "Bia");
    ASSERT_EQ(bia.SignInOnTheSheet(), true);
    ASSERT_EQ(bia.Report(2000), true);
    const server_test::ApiReply top = api->Get(protocol::routes::kTopScores.Path({kBoard}) + "?limit=100");
    ASSERT_EQ(top.status, 200) << top.raw;
    const nlohmann::json& entries = top.body[protocol::fields::kEntries];
    ASSERT_EQ(entries.size(), 2u) << top.raw;
    EXPECT_EQ(entries[0][protocol::fields::kDisplayName], "Bia");
    EXPECT_EQ(entries[0][protocol::fields::kScore], 2000);
    EXPECT_EQ(entries[1][protocol::fields::kPlayerId], ana.client->PlayerId());
    EXPECT_EQ(entries[1][protocol::fields::kScore], 1234);
    EXPECT_EQ(ana.LeaderboardRows(), (std::vector<std::string>{"1. Bia 2000", "2. Ana 1234"}));

    // A commit from the version opened, then one more from that same version, as a second phone
    // saving at once would: the server keeps it beside the first, and the next open settles the pair.
    const Device::Opened opened = ana.Open();
    ASSERT_EQ(opened.status, SavedGameStatus::Success);
    EXPECT_EQ(opened.handle.version, 0);
    const Bytes first = {1, 2, 3, 0, 0, 0};
    const Bytes stale = {9, 8, 7, 6};
    const Device::Opened committed = ana.Commit(opened.handle, first);
    ASSERT_EQ(committed.status, SavedGameStatus::Success);
    EXPECT_EQ(committed.handle.version, 1);
    EXPECT_EQ(ana.Read(committed.handle), first);
    ana.game.Step(30);  // the stale commit comes from a longer play
    const Device::Opened beside = ana.Commit(opened.handle, stale);
    ASSERT_EQ(beside.status, SavedGameStatus::Success);
    EXPECT_EQ(beside.handle.version, 2);
    EXPECT_TRUE(log.Contains("committed as version 2, beside a version committed since it was opened"));
    const Device::Opened settled = ana.Open();
    ASSERT_EQ(settled.status, SavedGameStatus::Success);
    EXPECT_EQ(settled.handle.version, 2) << "the longer play wins";
    EXPECT_EQ(ana.Read(settled.handle), stale);

    // A transfer code from Ana's device, typed on a new device's keypad.
    ana.client->ShowTransferCode();
    std::string message;
    ASSERT_TRUE(ana.StepUntil([&] {
        message = ana.SheetText("Message");
        return std::regex_search(message, std::regex("[A-Z0-9]{4}-[A-Z0-9]{4}"));
    })) << message;
    std::smatch code;
    std::regex_search(message, code, std::regex("([A-Z0-9]{4})-([A-Z0-9]{4})"));
    EXPECT_FALSE(log.Contains(code[0].str())) << "the code is shown, never logged";

    Device phone(url, "Ana");
    std::optional<bool> signedIn;
    phone.services->Authenticate([&](bool ok) { signedIn = ok; });
    ASSERT_TRUE(phone.StepUntil([&] { return phone.game.world().Find(std::string(kSheet) + "/UseCode") != nullptr; }));
    phone.Press("UseCode");
    for (char key : code[1].str() + code[2].str()) phone.Press(std::string("Key") + key);
    phone.Press("Redeem");
    ASSERT_TRUE(phone.StepUntil([&] { return signedIn.has_value(); }));
    ASSERT_EQ(signedIn, true);
    EXPECT_EQ(phone.client->PlayerId(), ana.client->PlayerId());
    const Device::Opened onPhone = phone.Open();
    ASSERT_EQ(onPhone.status, SavedGameStatus::Success);
    EXPECT_EQ(onPhone.handle.version, 2);
    EXPECT_EQ(phone.Read(onPhone.handle), stale);
}

}  // namespace
}  // namespace client_server_test
