// Score reports committed together: while one batch waits on a lock, the reports behind it queue up and
// go as the next batch, where each still gets its own answer.
#include "support/server_api_test.hpp"

#include "score_writer.hpp"

#include <chrono>
#include <future>
#include <thread>

namespace server_test {
namespace {

using nlohmann::json;
using Outcome = server::ScoreWriter::Outcome;

// Helpers for a test that has to know where other threads stand: one polls for a state, the other
// reads what the database holds.
class ScoreWriterTest : public ServerApiTest {
protected:
    // Waits until `done` holds, or fails the test after a generous while.
    template <class Condition>
    void AwaitTrue(Condition done, const char* what) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Asks once more, so a condition that came true during the last sleep still passes. ASSERT
        // needs a void function and leaves only this one.
        ASSERT_TRUE(done()) << what;
    }
    // The player's score on the board, or -1 without a row, which no score reported here equals.
    long long Stored(const std::string& playerId) {
        const pqxx::result row = Exec("SELECT score FROM scores WHERE leaderboard = 'board' AND player_id = $1::uuid", playerId);
        return row.empty() ? -1 : row[0][0].as<long long>();
    }
};

TEST_F(ScoreWriterTest, ReportsQueuedBehindALockGoTogetherAndEachGetsItsOwnAnswer) {
    std::vector<TestAccount> players;
    for (int i = 0; i < 5; ++i) players.push_back(Player());  // an hour of play allows 360,000 points
    ASSERT_EQ(client->Post("/v1/leaderboards/board/scores", json{{"score", 10}}, players[0].token).status, 200);
    // Puts an hour behind the stored 10, so that the rise to 20 below has play time to cover it.
    Exec("UPDATE scores SET last_report_at = now() - interval '1 hour'");

    server::ConnectionPool pool(databaseUrl, 2);
    server::ScoreWriter writer(pool, 100, 1);
    pqxx::connection locker(databaseUrl);
    pqxx::work lock(locker);
    // Holds the row from a connection outside the pool until the commit below; a batch that writes
    // this player's score stops here.
    lock.exec_params("SELECT 1 FROM scores WHERE player_id = $1::uuid FOR UPDATE", players[0].playerId);

    auto report = [&](const std::string& playerId, long long score) {
        // Report returns only with its answer, so each call gets a thread; the id and score are
        // copied because the thread may outlive the caller's arguments.
        return std::async(std::launch::async, [&writer, playerId, score] { return writer.Report("board", playerId, score); });
    };
    std::future<Outcome> blocked = report(players[0].playerId, 20);
    // An empty queue alone would also hold before the report arrived; the lock wait in the
    // database shows that its batch is under way.
    AwaitTrue([&] { return writer.Waiting() == 0 && Exec("SELECT 1 FROM pg_stat_activity WHERE datname = current_database() AND wait_event_type = 'Lock'").size() == 1; },
              "the first batch waits on the locked row");
    struct Case {
        const char* what;
        std::string playerId;
        long long score;
    };
    const std::vector<Case> cases = {
        {"a first score", players[1].playerId, 1000},
        {"another first score", players[2].playerId, 2000},
        {"a rise faster than play", players[3].playerId, 900'000},
        {"no such account", "00000000-0000-4000-8000-000000000000", 5},
        {"the same player's second report, below the first", players[1].playerId, 800},
        {"a first score after a refused one", players[4].playerId, 300},
    };
    std::vector<std::future<Outcome>> answers;
    for (const Case& c : cases) {  // one at a time, so that they queue in this order
        answers.push_back(report(c.playerId, c.score));
        // Nothing leaves the queue while the first batch is stuck, so the count grows by exactly
        // one per report.
        AwaitTrue([&] { return writer.Waiting() == answers.size(); }, c.what);
    }
    lock.commit();

    EXPECT_EQ(blocked.get().kept, 20);
    std::vector<std::optional<long long>> kept;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        try {
            // get() rethrows what Report threw, so one failed report is noted and the others are
            // still compared.
            kept.push_back(answers[i].get().kept);
        } catch (const std::exception&) {
            kept.push_back(-1);  // stands for "failed" in the comparison below
        }
    }
    // 900,000 exceeds the 360,000 allowed and keeps nothing; the unknown account throws, hence -1;
    // 800 is answered with the 1000 reported before it in the queue.
    const std::vector<std::optional<long long>> expected = {1000, 2000, std::nullopt, -1, 1000, 300};
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(Stored(players[0].playerId), 20);
    EXPECT_EQ(Stored(players[1].playerId), 1000);
    EXPECT_EQ(Stored(players[2].playerId), 2000);
    EXPECT_EQ(Stored(players[3].playerId), -1);
    EXPECT_EQ(Stored(players[4].playerId), 300);
}

}  // namespace
}  // namespace server_test
