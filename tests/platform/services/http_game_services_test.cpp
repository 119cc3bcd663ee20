// The online platform against a small HTTP server run inside the test: completions on the main thread in
// a frame, failures mapped from the transport and the status, the account's token file, and frames that
// keep coming while the server hangs. Waits are counted in frames; the short sleeps between frames only
// give the worker thread and the server time to run.
#include "platform/services/online/http_game_services.hpp"

#include "platform/core/connectivity.hpp"
#include "platform/core/frame_hook.hpp"
#include "platform/core/log.hpp"
#include "platform/services/online/account_file.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "protocol/fields.hpp"
#include "protocol/route.hpp"
#include "support/game_world.hpp"
#include "support/file_bytes.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace http_game_services_test {
namespace {

namespace fs = std::filesystem;
using platform::AccountFile;
using platform::ConflictResolutionStrategy;
using platform::DataSource;
using platform::GameServices;
using platform::HttpGameServices;
using platform::SavedGameHandle;
using platform::SavedGameStatus;
using platform::ServicesSettings;
using testsupport::GameWorld;
using Json = nlohmann::json;
namespace fields = protocol::fields;
namespace routes = protocol::routes;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kSheet = "GameServicesOverlay/Panel";
constexpr int kMostFrames = 4000;

void Reply(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// The server's side of the API, as far as these tests need it, in memory, answering with the members
// the server sends. `forcedStatus` answers every
// /v1 request with that status instead; `hang` holds every /v1 request until released.
class FakeServer {
public:
    FakeServer() : FakeServer(0) {}
    explicit FakeServer(int wantedPort) {
        Routes();
        port = wantedPort == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", wantedPort) ? wantedPort : -1);
        if (port > 0) thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~FakeServer() {
        Release();
        // stop() does nothing before the accepting loop runs; a server stopped at once would never end.
        for (int i = 0; i < 5000 && thread.joinable() && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        server.stop();
        if (thread.joinable()) thread.join();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    void Release() {
        std::lock_guard lock(mutex);
        hang = false;
        released.notify_all();
    }

    int port = -1;
    std::atomic<int> forcedStatus{0};
    std::string forcedBody = "not json";  // of a forced success; under the mutex
    std::atomic<bool> hang{false};
    std::atomic<int> hangsFinished{0};
    std::mutex mutex;
    std::condition_variable released;
    std::vector<std::string> authorizations;  // the Authorization header of every /v1 request
    std::map<std::string, std::string> tokens;  // token -> player id
    std::map<std::string, std::vector<std::string>> saves;  // name -> data of each version, base64
    std::map<std::string, std::string> codes;  // transfer code -> player id
    std::vector<std::int64_t> scores;  // every score reported, in order
    std::vector<std::int64_t> playedMillis;  // of every commit, in order
    struct Standing {
        std::string playerId, name;
        std::int64_t score;
    };
    std::vector<Standing> board;  // the one leaderboard, best first once reported to
    int aroundRequests = 0;

private:
    std::string PlayerOf(const httplib::Request& req) {
        std::lock_guard lock(mutex);
        const std::string header = req.get_header_value("Authorization");
        authorizations.push_back(header);
        const auto it = header.starts_with("Bearer ") ? tokens.find(header.substr(7)) : tokens.end();
        return it == tokens.end() ? "" : it->second;
    }
    // True when the request was answered here: forced, held, or without a known token.
    bool Intercepted(const httplib::Request& req, httplib::Response& res, bool needsToken) {
        const std::string player = PlayerOf(req);
        if (hang) {
            std::unique_lock lock(mutex);
            released.wait_for(lock, std::chrono::seconds(30), [this] { return !hang; });
            ++hangsFinished;
        }
        if (forcedStatus != 0) {
            std::lock_guard lock(mutex);
            if (forcedStatus < 300) res.set_content(forcedBody, "text/plain"), res.status = forcedStatus;
            else Reply(res, forcedStatus, {{"error", "forced by the test"}});
            return true;
        }
        if (needsToken && player.empty()) {
            Reply(res, 401, {{"error", "missing or bad token"}});
            return true;
        }
        return false;
    }

    void Routes() {
        server.Get(routes::kHealth.Pattern(), [](const httplib::Request&, httplib::Response& res) { Reply(res, 200, {{"ok", true}}); });
        server.Post(routes::kCreateAccount.Pattern(), [this](const httplib::Request& req, httplib::Response& res) {
            if (Intercepted(req, res, false)) return;
            std::lock_guard lock(mutex);
            const std::string id = "player-" + std::to_string(tokens.size() + 1);
            const std::string token = std::string(64, static_cast<char>('a' + tokens.size()));
            tokens[token] = id;
            Reply(res, 201, {{"playerId", id}, {"token", token}, {"displayName", Json::parse(req.body)["displayName"]}});
        });
        server.Post(routes::kCreateTransferCode.Pattern(), [this](const httplib::Request& req, httplib::Response& res) {
            if (Intercepted(req, res, true)) return;
            const std::string player = PlayerOf(req);
            std::lock_guard lock(mutex);
            const std::string code = std::string("K7QX-2M9") + HttpGameServices::kCodeKeys[codes.size() % 32];
            codes[code] = player;
            Reply(res, 201, {{"code", code}, {"expiresInSeconds", 600}});
        });
        server.Post(routes::kRedeemTransferCode.Pattern(), [this](const httplib::Request& req, httplib::Response& res) {
            if (Intercepted(req, res, false)) return;
            std::lock_guard lock(mutex);
            const auto it = codes.find(Json::parse(req.body)["code"].get<std::string>());
            if (it == codes.end()) return Reply(res, 404, {{"error", "unknown, spent or expired code"}});
            const std::string token = std::string(64, static_cast<char>('a' + tokens.size()));
            tokens[token] = it->second;
            Reply(res, 200, {{"playerId", it->second}, {"token", token}, {"displayName", "Tester"}});
            codes.erase(it);
        });
        server.Get(routes::kMe.Pattern(), [this](const httplib::Request& req, httplib::Response& res) {
            if (Intercepted(req, res, true)) return;
            Reply(res, 200, {{"playerId", PlayerOf(req)}, {"displayName", "Tester"}});
        });
        server.Post(routes::kReportScore.Pattern(), [this](const httplib::Request& req, httplib::Response& res) {
            if (Intercepted(req, res, true)) return;
            const std::string player = PlayerOf(req);
            std::lock_guard lock(mutex);
            scores.push_back(Json::parse(req.body)["score"].get<std::int64_t>());
            // As the server does: one standing a player, the best score kept, and only that best said.
            auto own = std::find_if(board.begin(), board.end(), [&](const Standing& s) { return s.playerId == player; });
            if (own == board.end()) own = board.insert(board.end(), {player, "Tester", scores.back()});
            own->score = std::max(own->score, scores.back());
            const std::int64_t best = own->score;
            std::stable_sort(board.begin(), board.end(), [](auto& x, auto& y) { return x.score > y.score; });
            Reply(res, 200, {{fields::kBest, best}});
        });
        server.Get(routes::kTopScores.Pattern(), [this](const httplib::Request& req, httplib::Response& res) {
            if (Intercepted(req, res, false)) return;
            std::lock_guard lock(mutex);
            Json entries = Json::array();
            const std::size_t limit = std::stoul(req.get_param_value("limit"));
            for (std::size_t i = 0; i < board.size() && i < limit; ++i)
                entries.push_back({{"rank", i + 1}, {"playerId", board[i].playerId}, {"displayName", board[i].name}, {"score", board[i].score}});
            Reply(res, 200, {{"entries", entries}});
        });
        server.Get(routes::kScoresAround.Pattern(), [this](const httplib::Request& req, httplib::Response& res) {
            if (Intercepted(req, res, true)) return;
            const std::string player = PlayerOf(req);
            std::lock_guard lock(mutex);
            ++aroundRequests;
            Json entries = Json::array();
            for (std::size_t i = 0; i < board.size(); ++i)
                if (board[i].playerId == player)
                    entries.push_back({{"rank", i + 1}, {"playerId", player}, {"displayName", board[i].name}, {"score", board[i].score}});
            Reply(res, 200, {{"entries", entries}});
        });
        server.Post(routes::kOpenSave.Pattern(), [this](const httplib::Request& req, httplib::Response& res) {
            if (Intercepted(req, res, true)) return;
            std::lock_guard lock(mutex);
            auto& versions = saves[req.matches[1]];
            if (versions.empty()) versions.push_back("");
            Reply(res, 200, {{"name", req.matches[1]}, {"version", versions.size() - 1}, {"description", ""}});
        });
        server.Get(routes::kReadSaveVersion.Pattern(), [this](const httplib::Request& req, httplib::Response& res) {
            if (Intercepted(req, res, true)) return;
            std::lock_guard lock(mutex);
            const auto& versions = saves[req.matches[1]];
            const std::size_t version = std::stoul(req.matches[2]);
            if (version >= versions.size()) return Reply(res, 404, {{"error", "no such version"}});
            Reply(res, 200, {{"data", versions[version]}, {"description", ""}, {"version", version}});
        });
        server.Post(routes::kCommitSave.Pattern(), [this](const httplib::Request& req, httplib::Response& res) {
            if (Intercepted(req, res, true)) return;
            std::lock_guard lock(mutex);
            const Json body = Json::parse(req.body);
            auto& versions = saves[req.matches[1]];
            versions.push_back(body["data"]);
            playedMillis.push_back(body["playedMillis"].get<std::int64_t>());
            Reply(res, 200, {{"name", req.matches[1]}, {"version", versions.size() - 1}, {"description", body["description"]}, {"conflict", false}});
        });
    }

    httplib::Server server;
    std::thread thread;
};

// Whether the frame is between the start of its Input phase and its end; it joins the frame with the
// host's events, so that its Input runs before the platform's.
class FrameWatch : public platform::FrameHook {
public:
    void Input(platform::World&) override { inFrame = true; }
    void EndOfFrame(platform::World&) override { inFrame = false; }
    bool inFrame = false;
};

ServicesSettings TestSettings(long timeoutMs = 5000) {
    ServicesSettings s;
    s.player = "Tester";
    s.leaderboards = {{"board", "Best scores", ""}};
    s.connectTimeoutMs = 2000;
    s.timeoutMs = timeoutMs;
    return s;
}

// One start of the application on a data folder, with the online platform at `url`.
class Device {
public:
    Device(const fs::path& data, const std::string& url, ServicesSettings settings = TestSettings(),
           const char* language = "en")
        : game(data, GameWorld::Options{.language = language}) {
        game.LoadEmptyScene();
        game.world().AddHook(watch, platform::FramePhase::HostEvents);
        services = static_cast<HttpGameServices*>(&GameServices::Install(
            game.world(), std::make_unique<HttpGameServices>(game.world(), std::move(settings),
                                                             HttpGameServices::Options{url, data / AccountFile::kFileName})));
        services->Configure(true);
        services->Activate();
    }
    ~Device() { game.world().RemoveHook(watch); }

    // Frames until `done` holds or the platform owes nothing more; the number of frames it took.
    template <class Done>
    int StepUntil(Done done) {
        int frames = 0;
        while (!done() && frames < kMostFrames) {
            game.Step();
            ++frames;
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return frames;
    }
    void Settle() { StepUntil([this] { return services->PendingCompletions() == 0; }); }

    std::optional<bool> SignIn(bool pressSheet) {
        std::optional<bool> result;
        services->Authenticate([&](bool ok) { result = ok; });
        if (pressSheet) {
            game.Step();
            EXPECT_NE(game.world().Find(std::string(kSheet) + "/SignIn"), nullptr);
            game.Press(std::string(kSheet) + "/SignIn");
        }
        StepUntil([&] { return result.has_value(); });
        return result;
    }

    std::string SheetText(const std::string& label) {
        auto* object = game.world().Find(std::string(kSheet) + "/" + label);
        return object ? object->GetComponent<platform::Text>()->text : "";
    }
    // Asks for a sign-in, goes to the keypad, types `keys` ('<' erases) and presses its sign-in button;
    // steps until the sign-in ends or the keypad says something new.
    std::optional<bool> TypeCode(std::optional<bool>& result, const std::string& keys) {
        for (char key : keys) game.Press(std::string(kSheet) + (key == '<' ? std::string("/Erase") : std::string("/Key") + key));
        game.Press(std::string(kSheet) + "/Redeem");
        StepUntil([&] { return result.has_value() || SheetText("Message") != "Signing in..."; });
        return result;
    }

    // The completion's arguments, checked to have come on this thread, inside a frame, after the call.
    struct Completion {
        bool arrived = false;
        bool onMainThread = false;
        bool inFrame = false;
        bool duringCall = false;
        SavedGameStatus status = SavedGameStatus::InternalError;
        SavedGameHandle handle;
        Bytes bytes;
        bool success = false;
    };
    template <class Call>
    Completion Await(Call call) {
        auto c = std::make_shared<Completion>();
        bool calling = true;
        const auto mainThread = std::this_thread::get_id();
        auto note = [c, mainThread, &calling, this] {
            c->arrived = true;
            c->onMainThread = std::this_thread::get_id() == mainThread;
            c->inFrame = watch.inFrame;
            c->duringCall = calling;
        };
        call(note, *c);
        calling = false;
        StepUntil([&] { return c->arrived; });
        return *c;
    }
    Completion Open(const std::string& name) {
        return Await([&](auto note, Completion& c) {
            services->OpenSavedGame(name, DataSource::ReadNetworkOnly, ConflictResolutionStrategy::UseLongestPlaytime,
                                    [note, &c](SavedGameStatus s, SavedGameHandle h) { note(), c.status = s, c.handle = h; });
        });
    }
    Completion Score(std::int64_t score, const std::string& board = "board") {
        return Await([&](auto note, Completion& c) {
            services->ReportScore(board, score, [note, &c](bool ok) { note(), c.success = ok; });
        });
    }

    GameWorld game;
    FrameWatch watch;
    HttpGameServices* services = nullptr;
};

void ExpectDeliveredInAFrame(const Device::Completion& c) {
    EXPECT_TRUE(c.arrived);
    EXPECT_TRUE(c.onMainThread);
    EXPECT_TRUE(c.inFrame);
    EXPECT_FALSE(c.duringCall);
}

// A port that nothing listens on: a server's, after it stopped.
int ClosedPort() {
    FakeServer briefly;
    return briefly.port;
}

TEST(HttpGameServices, ASignedInDeviceSavesReadsAndReportsWithEveryCompletionInAFrame) {
    FakeServer server;
    ASSERT_GT(server.port, 0);
    testsupport::TempFolder data;
    platform::LogCapture log;
    Device device(data.Path(), server.Url());
    ASSERT_EQ(device.SignIn(true), true);
    EXPECT_TRUE(device.services->IsAuthenticated());

    Device::Completion opened = device.Open("record");
    ExpectDeliveredInAFrame(opened);
    ASSERT_EQ(opened.status, SavedGameStatus::Success);
    EXPECT_EQ(opened.handle.version, 0);

    const Bytes record = {0, 1, 2, 250, 255, 7, 0};
    const auto played = static_cast<std::int64_t>(device.game.world().time.unscaledTime * 1000);
    ASSERT_GT(played, 0);
    Device::Completion committed = device.Await([&](auto note, Device::Completion& c) {
        device.services->CommitUpdate(opened.handle, "Last save: now", record,
                                      [note, &c](SavedGameStatus s, SavedGameHandle h) { note(), c.status = s, c.handle = h; });
    });
    ExpectDeliveredInAFrame(committed);
    ASSERT_EQ(committed.status, SavedGameStatus::Success);
    EXPECT_EQ(committed.handle.version, 1);
    EXPECT_EQ(committed.handle.description, "Last save: now");
    EXPECT_EQ(server.playedMillis, std::vector<std::int64_t>{played}) << "how long this start has run";

    Device::Completion read = device.Await([&](auto note, Device::Completion& c) {
        device.services->ReadSavedData(committed.handle, [note, &c](SavedGameStatus s, Bytes b) { note(), c.status = s, c.bytes = b; });
    });
    ExpectDeliveredInAFrame(read);
    EXPECT_EQ(read.status, SavedGameStatus::Success);
    EXPECT_EQ(read.bytes, record);

    Device::Completion scored = device.Score(42);
    ExpectDeliveredInAFrame(scored);
    EXPECT_TRUE(scored.success);

    // Requests refused before they are sent complete in a frame too, never inside the call.
    for (const std::string& id : {std::string(".."), std::string("a/b"), std::string(65, 'x')}) {
        SCOPED_TRACE(id);
        Device::Completion refused = device.Score(1, id);
        ExpectDeliveredInAFrame(refused);
        EXPECT_FALSE(refused.success);
        Device::Completion badName = device.Open(id);
        ExpectDeliveredInAFrame(badName);
        EXPECT_EQ(badName.status, SavedGameStatus::BadInputError);
    }

    // The token went to the server in the header and nowhere into the log.
    const std::string token = server.tokens.begin()->first;
    EXPECT_EQ(server.authorizations.back(), "Bearer " + token);
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

TEST(HttpGameServices, TheTokenFileIsTheUsersAloneAndSignsTheNextStartInWithoutAsking) {
    FakeServer server;
    testsupport::TempFolder data;
    const fs::path file = data.File(AccountFile::kFileName);
    {
        Device first(data.Path(), server.Url());
        ASSERT_EQ(first.SignIn(true), true);
    }
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string token = server.tokens.begin()->first;
    EXPECT_NE(testsupport::FileBytes(file).find(token), std::string::npos);

    // A file opened to others by hand is closed again when it is read.
    ::chmod(file.c_str(), 0644);
    {
        Device second(data.Path(), server.Url());
        ASSERT_EQ(second.SignIn(false), true);  // no sheet: the stored account answers /v1/me
        EXPECT_EQ(server.authorizations.back(), "Bearer " + token);
        EXPECT_EQ(server.tokens.size(), 1u);
    }
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Another server never sees this server's token: it asks the player and makes an account of its own.
    FakeServer other;
    Device elsewhere(data.Path(), other.Url());
    ASSERT_EQ(elsewhere.SignIn(true), true);
    for (const std::string& header : other.authorizations) EXPECT_NE(header, "Bearer " + token);
}

// Each failure on the way maps to the status the interface names; nothing is stored on the device.
TEST(HttpGameServices, ServerStatusesMapToTheInterfacesFailures) {
    FakeServer server;
    testsupport::TempFolder data;
    Device device(data.Path(), server.Url());
    ASSERT_EQ(device.SignIn(true), true);
    struct Case {
        int status;
        SavedGameStatus expected;
    };
    const Case cases[] = {
        {401, SavedGameStatus::AuthenticationError}, {400, SavedGameStatus::BadInputError},
        {404, SavedGameStatus::BadInputError},       {413, SavedGameStatus::BadInputError},
        {422, SavedGameStatus::BadInputError},       {429, SavedGameStatus::BadInputError},
        {500, SavedGameStatus::InternalError},       {503, SavedGameStatus::InternalError},
        {200, SavedGameStatus::InternalError},  // a success whose body is not the API's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        server.forcedStatus = c.status;
        Device::Completion opened = device.Open("record");
        ExpectDeliveredInAFrame(opened);
        EXPECT_EQ(opened.status, c.expected);
        EXPECT_FALSE(opened.handle.IsOpen());
        server.forcedStatus = 0;
        // A 401 means the server no longer takes the account: the device is signed out.
        EXPECT_EQ(device.services->IsAuthenticated(), c.status != 401);
        if (!device.services->IsAuthenticated()) {
            ASSERT_EQ(device.SignIn(false), true);
        }
        server.forcedStatus = c.status;
        EXPECT_FALSE(device.Score(5).success);
        server.forcedStatus = 0;
        if (!device.services->IsAuthenticated()) {
            ASSERT_EQ(device.SignIn(false), true);
        }
        EXPECT_TRUE(device.services->IsReachable());
    }
}

// A 200 whose body is not the answer the route gives (another server's page, an empty object, a member
// missing or null) is a failure: one line in the log says which request and why, and nothing logs it
// as done.
TEST(HttpGameServices, ASuccessWhoseBodyIsNotTheAnswerIsAFailureLoggedOnce) {
    const char* const bodies[] = {"not json", "<html><body>Welcome</body></html>", "", "{}", "[1, 2]", "{\"best\": null, \"version\": null}"};
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        FakeServer server;
        testsupport::TempFolder data;
        {
            Device first(data.Path(), server.Url());
            ASSERT_EQ(first.SignIn(true), true);
        }
        Device device(data.Path(), server.Url());
        device.services->SetDebugLogging(true);
        device.Settle();
        {
            std::lock_guard lock(server.mutex);
            server.forcedBody = body;
        }
        server.forcedStatus = 200;
        platform::LogCapture log;
        auto expectOneFailure = [&](const std::string& request) {
            SCOPED_TRACE(request);
            const auto failures = std::count_if(log.Lines().begin(), log.Lines().end(), [](const std::string& line) {
                return line.find("GameServices: ") != std::string::npos && line.find(" failed: status 200, but ") != std::string::npos;
            });
            EXPECT_EQ(failures, 1);
            EXPECT_TRUE(log.Contains(request + " failed: status 200, but the answer "));
            for (const char* success : {"signed in as", "reported to", "committed as version"}) EXPECT_FALSE(log.Contains(success));
            log.Clear();
        };

        EXPECT_EQ(device.SignIn(false), false);  // the remembered account's check
        EXPECT_FALSE(device.services->IsAuthenticated());
        expectOneFailure(std::string("GET ") + routes::kMe.Path());

        server.forcedStatus = 0;
        ASSERT_EQ(device.SignIn(false), true);
        log.Clear();
        server.forcedStatus = 200;
        EXPECT_FALSE(device.Score(8).success);
        expectOneFailure(std::string("POST ") + routes::kReportScore.Path({"board"}));

        const Device::Completion opened = device.Open("record");
        EXPECT_EQ(opened.status, SavedGameStatus::InternalError);
        EXPECT_FALSE(opened.handle.IsOpen());
        expectOneFailure(std::string("POST ") + routes::kOpenSave.Path({"record"}));

        const Device::Completion committed = device.Await([&](auto note, Device::Completion& c) {
            device.services->CommitUpdate({"record", 0, ""}, "Last save: now", Bytes{1, 2},
                                          [note, &c](SavedGameStatus s, SavedGameHandle h) { note(), c.status = s, c.handle = h; });
        });
        EXPECT_EQ(committed.status, SavedGameStatus::InternalError);
        expectOneFailure(std::string("POST ") + routes::kCommitSave.Path({"record"}));
        EXPECT_TRUE(device.services->IsReachable());

        // A new device's account: the sign-up's answer is not one either.
        testsupport::TempFolder fresh;
        Device newcomer(fresh.Path(), server.Url());
        newcomer.Settle();
        log.Clear();
        EXPECT_EQ(newcomer.SignIn(true), false);
        expectOneFailure(std::string("POST ") + routes::kCreateAccount.Path());
        EXPECT_FALSE(fs::exists(fresh.File(AccountFile::kFileName)));
    }
}

// A server that no longer knows the device's account (its data lost, say) answers 401: the entry stays in
// the file while the player is asked, whatever they answer and whether or not a new account can be made
// then; only a new account that works replaces it.
TEST(HttpGameServices, AnAccountTheServerRefusesIsKeptUntilANewOneSignsIn) {
    FakeServer server;
    testsupport::TempFolder data;
    const fs::path file = data.File(AccountFile::kFileName);
    {
        Device first(data.Path(), server.Url());
        ASSERT_EQ(first.SignIn(true), true);
    }
    const std::string oldToken = server.tokens.begin()->first;
    const std::string kept = testsupport::FileBytes(file);
    {
        std::lock_guard lock(server.mutex);
        server.tokens.clear();
        server.tokens[std::string(64, '#')] = "someone-else";  // so that the new token is another one
    }
    platform::LogCapture log;
    Device device(data.Path(), server.Url());
    std::optional<bool> result;
    device.services->Authenticate([&](bool ok) { result = ok; });
    device.StepUntil([&] { return device.game.world().Find(std::string(kSheet) + "/SignIn") != nullptr; });
    EXPECT_EQ(device.SheetText("Message"), "Play online as Tester?") << "the player is asked";
    EXPECT_TRUE(log.Contains("the server does not recognise this device's account"));
    EXPECT_EQ(testsupport::FileBytes(file), kept);
    device.game.Press(std::string(kSheet) + "/Cancel");
    device.StepUntil([&] { return result.has_value(); });
    EXPECT_EQ(result, false);
    EXPECT_EQ(testsupport::FileBytes(file), kept) << "cancelled: the entry stays";

    // The new account cannot be made yet: the entry still stays.
    server.forcedStatus = 500;
    EXPECT_EQ(device.SignIn(true), false);
    EXPECT_EQ(testsupport::FileBytes(file), kept);
    server.forcedStatus = 0;

    const std::size_t before = server.authorizations.size();
    ASSERT_EQ(device.SignIn(true), true);
    ASSERT_EQ(server.tokens.size(), 2u);
    const std::string newToken = std::prev(server.tokens.end())->first;
    ASSERT_NE(newToken, oldToken);
    const std::string stored = testsupport::FileBytes(file);
    EXPECT_NE(stored.find(newToken), std::string::npos);
    EXPECT_EQ(stored.find(oldToken), std::string::npos);
    for (std::size_t i = before; i < server.authorizations.size(); ++i)
        EXPECT_NE(server.authorizations[i], "Bearer " + oldToken) << "a refused token is not sent again";
    EXPECT_TRUE(device.Score(3).success);
}

// Whatever is in the place of the accounts file, the game plays on: one warning names the file, the file
// is left as it is, and a sign-in makes an account for this run.
TEST(HttpGameServices, ADamagedAccountsFileIsAWarningAndPlayGoesOn) {
    FakeServer server;
    struct Case {
        const char* name;
        std::string text;  // empty: a folder in the file's place
    };
    const std::string url = server.Url();
    const Case cases[] = {
        {"null token", R"({"accounts": {")" + url + R"(": {"playerId": "p", "token": null, "displayName": "X"}}})"},
        {"numbers for texts", R"({"accounts": {")" + url + R"(": {"playerId": 5, "token": 7, "remembered": "yes"}}})"},
        {"folder", ""},
        {"not JSON", "{\"accounts\": "},
        {"accounts not an object", R"({"accounts": [1, 2]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder data;
        const fs::path file = data.File(AccountFile::kFileName);
        if (c.text.empty()) fs::create_directory(file);
        else std::ofstream(file) << c.text;
        platform::LogCapture log;
        std::optional<Device> device;
        ASSERT_NO_THROW(device.emplace(data.Path(), url));
        EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                                [&](const std::string& line) { return line.find(file.string()) != std::string::npos; }),
                  1);
        ASSERT_EQ(device->SignIn(true), true) << "asked, then an account for this run";
        EXPECT_TRUE(device->Score(4).success);
        if (c.text.empty()) EXPECT_TRUE(fs::is_directory(file));
        else EXPECT_EQ(testsupport::FileBytes(file), c.text);
    }
}

TEST(HttpGameServices, ATimeoutFailsTheRequestWhileFramesGoOn) {
    FakeServer server;
    testsupport::TempFolder data;
    Device device(data.Path(), server.Url(), TestSettings(300));
    ASSERT_EQ(device.SignIn(true), true);
    server.hang = true;
    std::optional<SavedGameStatus> status;
    device.services->OpenSavedGame("record", DataSource::ReadNetworkOnly, ConflictResolutionStrategy::UseOriginal,
                                   [&](SavedGameStatus s, SavedGameHandle) { status = s; });
    std::optional<bool> scored;
    device.services->ReportScore("board", 9, [&](bool ok) { scored = ok; });
    // Every frame returns while the server holds the request: the frame count climbs until the timeout.
    const int frames = device.StepUntil([&] { return status && scored; });
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, SavedGameStatus::TimeoutError);
    EXPECT_EQ(scored, false);
    EXPECT_GT(frames, 10);
    EXPECT_EQ(server.hangsFinished, 0);  // the server was still holding the first request
    EXPECT_TRUE(device.services->IsReachable());  // a slow server is still there
    server.Release();
}

TEST(HttpGameServices, ARefusedConnectionMakesThePlatformUnreachableUntilItAnswersAgain) {
    const int port = ClosedPort();
    ASSERT_GT(port, 0);
    testsupport::TempFolder data;
    Device device(data.Path(), "http://127.0.0.1:" + std::to_string(port));
    device.Settle();  // the health probe of Activate
    EXPECT_FALSE(device.services->IsReachable());
    EXPECT_THROW(device.services->Authenticate([](bool) { ADD_FAILURE() << "no completion after a refusal"; }),
                 platform::SignInUnavailable);
    EXPECT_FALSE(device.Score(3).success);

    // The probe comes back every few seconds of game time; once a server listens there, sign-in works.
    FakeServer back(port);
    ASSERT_EQ(back.port, port);
    const int frames = device.StepUntil([&] { return device.services->IsReachable(); });
    EXPECT_TRUE(device.services->IsReachable());
    EXPECT_GE(frames, static_cast<int>(HttpGameServices::kProbeInterval * 60) - 2);
    EXPECT_EQ(device.SignIn(true), true);
}

TEST(HttpGameServices, OfflineNothingIsSentAndSignInCannotBeAsked) {
    FakeServer server;
    testsupport::TempFolder data;
    GameWorld game(data.Path());
    game.LoadEmptyScene();
    game.world().GetOrAddService<platform::Connectivity>().offline = true;
    HttpGameServices services(game.world(), TestSettings(), {server.Url(), data.File(AccountFile::kFileName)});
    services.Activate();
    EXPECT_FALSE(services.IsReachable());
    EXPECT_THROW(services.Authenticate([](bool) {}), platform::SignInUnavailable);
    game.Step(3);
    std::lock_guard lock(server.mutex);
    EXPECT_TRUE(server.authorizations.empty());
}

// A machine without libcurl plays as if the server could not be reached, whatever it would answer: one
// error names the server and the library, sign-in cannot be asked for and requests fail in a frame.
TEST(HttpGameServices, WithoutLibcurlTheServerCannotBeReachedAndOneErrorSaysWhy) {
    FakeServer server;
    ASSERT_GT(server.port, 0);
    testsupport::TempFolder data;
    platform::LogCapture log;
    Device device(data.Path(), server.Url());  // the real library, beside the missing one
    ASSERT_TRUE(device.services->IsReachable());
    const std::size_t requestsBefore = [&] { std::lock_guard lock(server.mutex); return server.authorizations.size(); }();

    constexpr const char* kMissing = "libcurl-missing-for-this-test.so.4";
    HttpGameServices services(device.game.world(), TestSettings(), {server.Url(), data.File("other_account.json"), kMissing});
    services.Activate();
    EXPECT_FALSE(services.IsReachable());
    EXPECT_THROW(services.Authenticate([](bool) { ADD_FAILURE() << "no completion without libcurl"; }),
                 platform::SignInUnavailable);
    std::optional<bool> scored;
    bool duringCall = true;
    bool scoredDuringCall = false;
    services.ReportScore("board", 7, [&](bool ok) { scored = ok, scoredDuringCall = duringCall; });
    duringCall = false;
    // Longer than the probe interval: a probe would come back and could log again.
    device.game.StepSeconds(static_cast<float>(HttpGameServices::kProbeInterval) * 2.5f);
    ASSERT_TRUE(scored.has_value());
    EXPECT_FALSE(*scored);
    EXPECT_FALSE(scoredDuringCall);
    EXPECT_EQ(services.PendingCompletions(), 0u);
    EXPECT_FALSE(services.IsReachable());

    const auto errors = std::count_if(log.Lines().begin(), log.Lines().end(),
                                      [](const std::string& line) { return line.find("libcurl") != std::string::npos; });
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.Contains("GameServices: the server at " + server.Url() + " cannot be reached: libcurl cannot be loaded (" +
                             std::string(kMissing)));
    std::lock_guard lock(server.mutex);
    EXPECT_EQ(server.authorizations.size(), requestsBefore) << "nothing reached the server";
}

// The platform goes while the server holds a request: it waits no longer than its short grace, and
// the completion never runs.
TEST(HttpGameServices, GoingAwayDoesNotWaitForAHangingRequest) {
    FakeServer server;
    testsupport::TempFolder data;
    bool completed = false;
    {
        Device device(data.Path(), server.Url(), TestSettings(60000));
        ASSERT_EQ(device.SignIn(true), true);
        const std::size_t before = server.authorizations.size();
        server.hang = true;
        device.services->ReportScore("board", 1, [&](bool) { completed = true; });
        // Until the server holds the request.
        device.StepUntil([&] { std::lock_guard lock(server.mutex); return server.authorizations.size() > before; });
    }
    EXPECT_FALSE(completed);
    EXPECT_EQ(server.hangsFinished, 0);
    server.Release();
}

// The screen shows the top rows with the player's own marked; a player below them still finds their
// own row, asked for apart, under the top rows.
TEST(HttpGameServices, TheLeaderboardScreenShowsTheTopRowsAndThePlayersOwnRowBelowThem) {
    FakeServer server;
    testsupport::TempFolder data;
    Device device(data.Path(), server.Url());
    ASSERT_EQ(device.SignIn(true), true);
    ASSERT_TRUE(device.Score(5).success);
    auto rowsShown = [&] {
        device.services->ShowLeaderboards();
        std::vector<std::pair<std::string, bool>> rows;
        device.StepUntil([&] { return device.SheetText("Rows/Row0/Left") != "Loading..." && device.services->PendingCompletions() == 0; });
        for (int i = 0; auto* row = device.game.world().Find(std::string(kSheet) + "/Rows/Row" + std::to_string(i)); ++i)
            rows.emplace_back(device.SheetText("Rows/Row" + std::to_string(i) + "/Left") + " " +
                                  device.SheetText("Rows/Row" + std::to_string(i) + "/Right"),
                              row->GetComponent<platform::Image>()->color.a > 0);
        return rows;
    };
    using Rows = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(rowsShown(), (Rows{{"1. Tester 5", true}}));
    EXPECT_EQ(server.aroundRequests, 0) << "the player is on the top rows";

    {
        std::lock_guard lock(server.mutex);
        for (int i = 0; i < HttpGameServices::kShownRows; ++i) server.board.insert(server.board.begin(), {"other-" + std::to_string(i), "Other", 91 + i});
    }
    const Rows shown = rowsShown();
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(HttpGameServices::kShownRows + 1));
    EXPECT_EQ(shown.front(), (std::pair<std::string, bool>{"1. Other 100", false}));
    EXPECT_EQ(shown.back(), (std::pair<std::string, bool>{"11. Tester 5", true}));
    EXPECT_EQ(server.aroundRequests, 1);
}

// A game that quits just after a run still gets its score and its save to the server: the requests
// already made go on for a moment after the platform goes, though nobody hears their answers.
TEST(HttpGameServices, RequestsMadeJustBeforeGoingAwayStillReachTheServer) {
    FakeServer server;
    testsupport::TempFolder data;
    bool completed = false;
    {
        Device device(data.Path(), server.Url());
        ASSERT_EQ(device.SignIn(true), true);
        device.services->ReportScore("board", 77, [&](bool) { completed = true; });
        device.services->ReportScore("board", 78, [&](bool) { completed = true; });
    }
    EXPECT_FALSE(completed);
    std::lock_guard lock(server.mutex);
    EXPECT_EQ(server.scores, (std::vector<std::int64_t>{77, 78}));
}

// Device A shows a code on its sheet; device B types it on its sign-in keypad and signs in to A's
// account, and the code is spent: on a third device it is refused, the keypad stays for another try,
// and Cancel ends that sign-in. Keys past the code's length are ignored, and Erase takes the last one.
TEST(HttpGameServices, ATransferCodeTypedOnASecondDeviceSignsItInToTheSameAccountOnce) {
    FakeServer server;
    testsupport::TempFolder dataA, dataB, dataC;
    Device a(dataA.Path(), server.Url());
    ASSERT_EQ(a.SignIn(true), true);
    a.services->ShowTransferCode();
    std::string message;
    a.StepUntil([&] {
        message = a.SheetText("Message");
        return message.find("sign in with the code") != std::string::npos;
    });
    const auto at = message.find("code ");
    ASSERT_NE(at, std::string::npos) << message;
    const std::string code = message.substr(at + 5, 9);
    std::string keys = code;
    keys.erase(4, 1);  // the dash comes by itself

    platform::LogCapture log;
    Device b(dataB.Path(), server.Url());
    std::optional<bool> signedIn;
    b.services->Authenticate([&](bool ok) { signedIn = ok; });
    b.game.Step();
    b.game.Press(std::string(kSheet) + "/UseCode");
    EXPECT_EQ(b.SheetText("Entry"), "____-____");
    b.game.Press(std::string(kSheet) + "/Redeem");
    EXPECT_EQ(b.SheetText("Message"), "A code has 8 characters.");
    ASSERT_EQ(b.TypeCode(signedIn, keys.substr(0, 7) + "Z<" + keys.substr(7) + "AB"), true);
    EXPECT_EQ(b.services->PlayerId(), a.services->PlayerId());
    EXPECT_FALSE(b.services->IsScreenShown());
    EXPECT_NE(testsupport::FileBytes(dataB.File(AccountFile::kFileName)), testsupport::FileBytes(dataA.File(AccountFile::kFileName)));  // its own token

    Device c(dataC.Path(), server.Url());
    std::optional<bool> third;
    c.services->Authenticate([&](bool ok) { third = ok; });
    c.game.Step();
    c.game.Press(std::string(kSheet) + "/UseCode");
    EXPECT_EQ(c.TypeCode(third, keys), std::nullopt);
    EXPECT_EQ(c.SheetText("Message"), "That code is mistyped, spent or expired.");
    EXPECT_EQ(c.SheetText("Entry"), "____-____");
    EXPECT_TRUE(log.Contains("the transfer code was not accepted"));
    c.game.Press(std::string(kSheet) + "/Cancel");
    c.StepUntil([&] { return third.has_value(); });
    EXPECT_EQ(third, false);
    EXPECT_FALSE(c.services->IsAuthenticated());
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(code), std::string::npos) << line;
}

// The sheet, the keypad and the transfer code's sheet are the platform's and speak the device's language;
// every button keeps its name.
TEST(HttpGameServices, TheScreensSpeakTheDevicesLanguage) {
    struct Case {
        const char* language;
        const char* question;
        const char* useCode;
        const char* keypadTitle;
        const char* typeTheCode;
        const char* erase;
        const char* codeLength;
        const char* codeShown;  // how the sheet with a new code begins
    };
    const Case cases[] = {
        {"en-US", "Play online as Tester?", "I have a transfer code", "Transfer code", "Type the code your other device shows.",
         "Erase", "A code has 8 characters.", "On your other device, sign in with the code "},
        {"pt-BR", "Jogar online como Tester?", "Entrar com um código", "Transferir conta",
         "Digite o código que o seu outro aparelho mostra.", "Apagar", "Um código tem 8 caracteres.",
         "No seu outro aparelho, entre com o código "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        FakeServer server;
        testsupport::TempFolder data;
        Device device(data.Path(), server.Url(), TestSettings(), c.language);
        std::optional<bool> cancelled;
        device.services->Authenticate([&](bool ok) { cancelled = ok; });
        device.game.Step();
        EXPECT_EQ(device.SheetText("Message"), c.question);
        EXPECT_EQ(device.SheetText("UseCode/Label"), c.useCode);
        device.game.Press(std::string(kSheet) + "/UseCode");
        EXPECT_EQ(device.SheetText("Title"), c.keypadTitle);
        EXPECT_EQ(device.SheetText("Message"), c.typeTheCode);
        EXPECT_EQ(device.SheetText("Erase/Label"), c.erase);
        device.game.Press(std::string(kSheet) + "/Redeem");
        EXPECT_EQ(device.SheetText("Message"), c.codeLength);
        device.game.Press(std::string(kSheet) + "/Cancel");
        device.StepUntil([&] { return cancelled.has_value(); });
        EXPECT_EQ(cancelled, false);

        ASSERT_EQ(device.SignIn(true), true);
        device.services->ShowTransferCode();
        std::string message;
        device.StepUntil([&] {
            message = device.SheetText("Message");
            return message.rfind(c.codeShown, 0) == 0;
        });
        EXPECT_EQ(message.rfind(c.codeShown, 0), 0u) << message;
    }
}

}  // namespace
}  // namespace http_game_services_test
