// The real swerve-server binary: what its log leaves out, what a SIGKILL under load cannot take back,
// and its leaderboard page in a real browser.
#include "protocol/base64.hpp"
#include "support/api_client.hpp"
#include "support/headless_browser.hpp"
#include "support/postgres_cluster.hpp"
#include "support/server_process.hpp"

#include <gtest/gtest.h>
#include <pqxx/pqxx>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <map>
#include <mutex>
#include <thread>

namespace server_test {
namespace {

using nlohmann::json;

// Runs the server as a process of its own on a database made for the test, and judges it from
// outside: by its HTTP answers, its log and the page a browser renders. SetUp only prepares the
// database and a scratch folder; each test then calls Start with the flags it needs. The database
// outlives a server process, so a test can kill one server, start another and ask it for what the
// first had acknowledged.
class ServerProcessTest : public testing::Test {
protected:
    void SetUp() override {
        databaseUrl = PostgresCluster::Shared().CreateDatabase();
        char pattern[] = "/tmp/swerve-server-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        // The process goes before the folder, because its log file lives there.
        process.reset();
        std::filesystem::remove_all(folder);
    }
    // Starts the binary with the repository's config and these flags on a free port.
    void Start(std::vector<std::string> flags) {
        std::vector<std::string> args = {"--config", SWERVE_SERVER_CONFIG, "--port", "0"};
        args.insert(args.end(), flags.begin(), flags.end());
        // A second call in one test replaces the process but keeps databaseUrl, so the new server
        // finds the old one's data. The client is made anew below, as the port may have changed.
        process = std::make_unique<ServerProcess>(databaseUrl, folder / "server.log", args);
        ASSERT_TRUE(process->Start()) << process->Log();
        client = std::make_unique<ApiClient>(process->Port());
    }
    std::string databaseUrl;
    std::filesystem::path folder;
    std::unique_ptr<ServerProcess> process;
    std::unique_ptr<ApiClient> client;
};

TEST_F(ServerProcessTest, LogNeverHoldsATokenOrATransferCode) {
    // A failed ASSERT inside Start returns from Start only; this wrapper makes the test stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(Start({"--points-per-second", "1000000"}));
    const TestAccount player = client->CreateAccount("Ana");
    ASSERT_FALSE(player.token.empty());
    client->Get("/v1/me", player.token);
    client->Post("/v1/leaderboards/leaderboard_best_score/scores", json{{"score", 10}}, player.token);
    client->Get("/v1/leaderboards/leaderboard_best_score/around?span=2", player.token);
    client->Post("/v1/saves/record/open", json{{"strategy", "UseManual"}}, player.token);
    const std::string code = client->Post("/v1/transfer-codes", json::object(), player.token).body.value("code", "");
    // An empty string is found at position 0 of any log, so the search below would mean nothing
    // without this check.
    ASSERT_FALSE(code.empty());
    const ApiReply redeemed = client->Post("/v1/transfer-codes/redeem", json{{"code", code}});
    const std::string secondToken = redeemed.body.value("token", "");
    ASSERT_FALSE(secondToken.empty());
    client->Get("/v1/me", secondToken);
    const std::string wrongToken(64, 'a');
    client->Get("/v1/me", wrongToken);                        // refused tokens too
    // The malformed value contains the real token, so a log line quoting what was refused would
    // give it away.
    client->Get("/v1/me", "not-a-token-" + player.token);     // and malformed ones

    process->Signal(SIGTERM);
    const std::string log = process->Log();
    EXPECT_NE(log.find("GET /v1/me 200"), std::string::npos) << log;  // the log does record the requests
    EXPECT_NE(log.find("GET /v1/me 401"), std::string::npos) << log;
    // The two header names catch a logged header line even if the token itself were cut from it.
    for (const std::string& secret : {player.token, secondToken, wrongToken, code, std::string("Bearer"), std::string("Authorization")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in\n" << log;
}

TEST_F(ServerProcessTest, SigkillUnderLoadLosesNoAcknowledgedScoreOrSave) {
    // The raised rate limits keep workers from being turned away: a worker stops for good at its
    // first answer other than 200.
    ASSERT_NO_FATAL_FAILURE(Start({"--points-per-second", "1000000000", "--rate-limit", "100000", "--rate-burst", "100000", "--threads", "8"}));
    constexpr int kPlayers = 4;
    // Holds only what the server answered with 200. Each worker writes its own element, and the
    // test reads them after the joins, so no lock is needed.
    struct Acknowledged {
        TestAccount player;
        long long best = -1;
        std::map<long long, std::string> saves;  // version -> the bytes committed, in base64
    };
    std::vector<Acknowledged> acknowledged(kPlayers);
    for (Acknowledged& a : acknowledged) {
        a.player = client->CreateAccount();
        // The open creates the game at version 0, which each worker's first commit names; a commit
        // to a game never opened gets 404.
        ASSERT_EQ(client->Post("/v1/saves/record/open", json{{"strategy", "UseMostRecentlySaved"}}, a.player.token).status, 200);
    }
    std::atomic<int> answered{0};
    const int port = process->Port();
    std::vector<std::thread> workers;
    for (Acknowledged& a : acknowledged) {
        workers.emplace_back([&a, &answered, port] {
            ApiClient own(port);
            long long version = 0;
            for (long long i = 1;; ++i) {
                const ApiReply scored = own.Post("/v1/leaderboards/leaderboard_best_score/scores", json{{"score", i * 10}}, a.player.token);
                if (scored.status != 200) return;  // the server is gone (or refused): stop here
                // Recorded only after the 200, so best may lag behind the database when the kill
                // falls between the write and its answer.
                a.best = i * 10;
                // Length and content both vary with i: 5 gives five bytes of 5, 300 gives no
                // bytes, and 301 gives one byte of 45, since the value wraps at 256.
                const std::string data = protocol::Base64::Encode(std::vector<std::uint8_t>(static_cast<std::size_t>(i % 300), static_cast<std::uint8_t>(i)));
                const ApiReply committed = own.Post("/v1/saves/record/commit",
                                                    json{{"version", version}, {"description", "save " + std::to_string(i)},
                                                         {"data", data}, {"playedMillis", i}},
                                                    a.player.token);
                if (committed.status != 200) return;
                // The next commit starts from the version just returned, so a worker's saves
                // follow one another without conflict.
                version = committed.body["version"];
                a.saves[version] = data;
                // One round is a score and a commit, so the 400 awaited below are 200 full rounds
                // over all workers together.
                answered += 2;
            }
        });
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (answered < 400 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    process->Signal(SIGKILL);  // requests are in flight on every worker at this moment
    // The workers' loops have no end of their own; they leave once the killed server no longer
    // answers 200.
    for (std::thread& w : workers) w.join();
    // Checked only after the joins: returning from the test with a thread still joinable would end
    // the whole program.
    ASSERT_GE(answered.load(), 400);

    ASSERT_NO_FATAL_FAILURE(Start({"--rate-limit", "100000", "--rate-burst", "100000"}));
    for (const Acknowledged& a : acknowledged) {
        ASSERT_GT(a.best, 0);
        const ApiReply around = client->Get("/v1/leaderboards/leaderboard_best_score/around?span=0", a.player.token);
        ASSERT_EQ(around.status, 200) << around.raw << process->Log();
        ASSERT_EQ(around.body["entries"].size(), 1u) << around.raw;
        // At least, not equal: a score may have been stored without its answer reaching the
        // worker.
        EXPECT_GE(around.body["entries"][0]["score"].get<long long>(), a.best);
        // Every acknowledged version is read back, not just the newest, so a loss in the middle
        // shows too.
        for (const auto& [version, data] : a.saves) {
            const ApiReply read = client->Get("/v1/saves/record/versions/" + std::to_string(version), a.player.token);
            EXPECT_EQ(read.status, 200) << version;
            EXPECT_EQ(read.body.value("data", ""), data) << version;
        }
    }
}

TEST_F(ServerProcessTest, LeaderboardPageShowsTheTopScoresAsTextAndFollowsNewReports) {
    ASSERT_NO_FATAL_FAILURE(Start({"--points-per-second", "1000000", "--page-poll-ms", "250"}));
    // Were this name parsed as HTML, the cell's textContent would be just "Bold" and the row would
    // not match.
    const std::string markup = "<b id=\"injected\">Bold</b>";
    const TestAccount ana = client->CreateAccount("Ana");
    const TestAccount marked = client->CreateAccount(markup);
    const TestAccount caio = client->CreateAccount("Caio");
    const std::string scores = "/v1/leaderboards/leaderboard_best_score/scores";
    ASSERT_EQ(client->Post(scores, json{{"score", 300}}, ana.token).status, 200);
    ASSERT_EQ(client->Post(scores, json{{"score", 500}}, marked.token).status, 200);

    const ApiReply page = client->Get("/");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.contentType, "text/html; charset=utf-8");

    HeadlessBrowser browser;
    browser.Open("http://127.0.0.1:" + std::to_string(process->Port()) + "/");
    // Turns each table row into its cell texts joined by a bar, such as "2|Ana|300", so one
    // comparison covers order, rank, name and score.
    const std::string rows =
        "Array.from(document.querySelectorAll('#entries tr'), r => Array.from(r.cells, c => c.textContent).join('|'))";
    // Caio has an account but no score yet, so he has no row.
    const json first = {"1|" + markup + "|500", "2|Ana|300"};
    ASSERT_EQ(browser.EvaluateUntil(rows, first), first) << browser.Log() << process->Log();
    // The name arrived as text: no element was made of it.
    EXPECT_EQ(browser.Evaluate("document.getElementById('injected') === null"), true);

    // A score reported while the page is open shows up without a reload.
    browser.Evaluate("window.openedOnce = true");
    ASSERT_EQ(client->Post(scores, json{{"score", 900}}, caio.token).status, 200);
    // Caio's 900 goes in at the top and moves the other two down one rank each.
    const json second = {"1|Caio|900", "2|" + markup + "|500", "3|Ana|300"};
    EXPECT_EQ(browser.EvaluateUntil(rows, second), second) << process->Log();
    // The flag set on window before the report lasts only as long as the loaded document, so a
    // reload would have made this false.
    EXPECT_EQ(browser.Evaluate("window.openedOnce === true"), true);
}

}  // namespace
}  // namespace server_test
