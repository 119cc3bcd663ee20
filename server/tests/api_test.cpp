// Accounts, transfer codes, leaderboards, achievements and the rate limit through the HTTP API, over a
// real PostgreSQL database.
#include "support/server_api_test.hpp"

#include "migrations.hpp"
#include "secure_token.hpp"

#include <chrono>
#include <set>
#include <thread>

namespace server_test {
namespace {

using nlohmann::json;

using AccountsTest = ServerApiTest;

TEST_F(AccountsTest, CreatedAccountSignsInAndOnlyTheTokensHashIsStored) {
    const TestAccount named = client->CreateAccount("Ana");
    const TestAccount unnamed = client->CreateAccount();
    EXPECT_EQ(named.displayName, "Ana");
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(unnamed.displayName.rfind("Player-", 0), 0u) << unnamed.displayName;
    EXPECT_NE(named.playerId, unnamed.playerId);
    for (const TestAccount& account : {named, unnamed}) {
        EXPECT_TRUE(server::SecureToken::IsLowerHex(account.token, 64)) << account.token;
        const ApiReply me = client->Get("/v1/me", account.token);
        ASSERT_EQ(me.status, 200) << me.raw;
        // Compares the whole body, so an extra field in the reply would fail as well.
        EXPECT_EQ(me.body, (json{{"playerId", account.playerId}, {"displayName", account.displayName}}));
        // The token itself must find no row and its SHA-256 exactly one, which shows what the
        // table holds without reading the column back.
        EXPECT_EQ(Exec("SELECT 1 FROM account_tokens WHERE token_hash = $1", account.token).size(), 0u);
        EXPECT_EQ(Exec("SELECT 1 FROM account_tokens WHERE token_hash = $1", server::SecureToken::Sha256Hex(account.token)).size(), 1u);
    }
    EXPECT_NE(named.token, unnamed.token);
}

using TransferCodesTest = ServerApiTest;

// Follows one code from issue to its second use: the first redemption gives a new token for the
// same player, the next one gets 404.
TEST_F(TransferCodesTest, SecondDeviceSignsInToTheSameAccountOnce) {
    const TestAccount first = client->CreateAccount("Bia");
    const ApiReply issued = client->Post("/v1/transfer-codes", json::object(), first.token);
    ASSERT_EQ(issued.status, 201) << issued.raw;
    EXPECT_EQ(issued.body["expiresInSeconds"], 600);
    const std::string code = issued.body["code"];
    // Nine characters with the dash at index 4: two groups of four.
    ASSERT_EQ(code.size(), 9u);
    EXPECT_EQ(code[4], '-');

    // Redeems the code in lower case to show that case does not matter. The cast to unsigned char
    // is needed because tolower is undefined for negative char values.
    std::string lowered = code;
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Sent without a token, since the second device has none yet: the code alone signs it in.
    const ApiReply redeemed = client->Post("/v1/transfer-codes/redeem", json{{"code", lowered}});
    ASSERT_EQ(redeemed.status, 200) << redeemed.raw;
    EXPECT_EQ(redeemed.body["playerId"], first.playerId);
    EXPECT_EQ(redeemed.body["displayName"], "Bia");
    const std::string secondToken = redeemed.body["token"];
    EXPECT_NE(secondToken, first.token);
    // Both devices stay signed in, as the same player.
    EXPECT_EQ(client->Get("/v1/me", secondToken).body["playerId"], first.playerId);
    EXPECT_EQ(client->Get("/v1/me", first.token).body["playerId"], first.playerId);
    // Spent by its first use; only its hash was kept.
    EXPECT_EQ(client->Post("/v1/transfer-codes/redeem", json{{"code", code}}).status, 404);
    // The hash is that of the code as issued, dash included, so the lower-case form sent above
    // must be brought back to it before the lookup. The row also outlives its use: a spent code is
    // not deleted.
    EXPECT_EQ(Exec("SELECT 1 FROM transfer_codes WHERE code_hash = $1", server::SecureToken::Sha256Hex(code)).size(), 1u);
}

TEST_F(TransferCodesTest, ExpiredCodeSignsNobodyIn) {
    const TestAccount first = client->CreateAccount();
    const std::string code = client->Post("/v1/transfer-codes", json::object(), first.token).body["code"];
    // Moves the expiry into the past instead of waiting out the 600 seconds; it touches every
    // code, and this test has one.
    Exec("UPDATE transfer_codes SET expires_at = now() - interval '1 second'");
    const ApiReply late = client->Post("/v1/transfer-codes/redeem", json{{"code", code}});
    EXPECT_EQ(late.status, 404);
    EXPECT_TRUE(late.body["error"].is_string());
    // The single token is the one the account was created with, so the refused code added none.
    EXPECT_EQ(Count("account_tokens"), 1);
}

using LeaderboardTest = ServerApiTest;

// Walks one board through first reports, a tie, a lower score and a better one, then reads it back
// whole, limited, and around a player.
TEST_F(LeaderboardTest, KeepsEachPlayersBestAndRanksBestFirstEarlierReportWinningTies) {
    const TestAccount ana = Player("Ana"), bia = Player("Bia"), caio = Player("Caio"), duda = Player("Duda");
    auto report = [&](const TestAccount& who, long long score) {
        return client->Post("/v1/leaderboards/board/scores", json{{"score", score}}, who.token);
    };
    // The display names in the order the API ranks them, for comparing the order alone.
    auto names = [&] {
        std::vector<std::string> order;
        const ApiReply top = client->Get("/v1/leaderboards/board/top");
        for (const json& e : top.body["entries"]) order.push_back(e["displayName"]);
        return order;
    };
    EXPECT_EQ(report(ana, 300).body, (json{{"best", 300}}));
    EXPECT_EQ(report(bia, 500).body, (json{{"best", 500}}));
    EXPECT_EQ(report(caio, 300).body, (json{{"best", 300}}));
    EXPECT_EQ(names(), (std::vector<std::string>{"Bia", "Ana", "Caio"}));  // tied with Ana, who was first
    EXPECT_EQ(report(ana, 100).body, (json{{"best", 300}}));  // a lower score keeps the best
    EXPECT_EQ(names(), (std::vector<std::string>{"Bia", "Ana", "Caio"}));  // and its earlier time
    // Zero is a valid score and earns a row, so Duda is ranked fourth below rather than left out.
    EXPECT_EQ(report(duda, 0).body, (json{{"best", 0}}));
    // The allowed rise is counted from last_report_at, so setting it back an hour leaves ample
    // room for Caio's one point.
    Exec("UPDATE scores SET last_report_at = now() - interval '1 hour'");  // play time for a new best
    EXPECT_EQ(report(caio, 301).body, (json{{"best", 301}}));

    const ApiReply top = client->Get("/v1/leaderboards/board/top");
    ASSERT_EQ(top.status, 200) << top.raw;
    // Rank, name and score are compared together, so a right order with wrong rank numbers would
    // fail.
    std::vector<std::tuple<long long, std::string, long long>> rows;
    for (const json& e : top.body["entries"]) rows.emplace_back(e["rank"], e["displayName"], e["score"]);
    const std::vector<std::tuple<long long, std::string, long long>> expected = {
        {1, "Bia", 500}, {2, "Caio", 301}, {3, "Ana", 300}, {4, "Duda", 0}};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(top.body["entries"][0]["playerId"], bia.playerId);
    EXPECT_EQ(client->Get("/v1/leaderboards/board/top?limit=2").body["entries"].size(), 2u);
    // A board nobody has reported to is an empty list, not an error.
    EXPECT_TRUE(client->Get("/v1/leaderboards/other/top").body["entries"].empty());

    // Around Ana (3rd) with one row either side; nothing for a player with no score on the board.
    const ApiReply around = client->Get("/v1/leaderboards/board/around?span=1", ana.token);
    ASSERT_EQ(around.status, 200) << around.raw;
    std::vector<std::pair<long long, std::string>> near;
    for (const json& e : around.body["entries"]) near.emplace_back(e["rank"], e["displayName"]);
    EXPECT_EQ(near, (std::vector<std::pair<long long, std::string>>{{2, "Caio"}, {3, "Ana"}, {4, "Duda"}}));
    // A span of 0 leaves just the player's own row.
    EXPECT_EQ(client->Get("/v1/leaderboards/board/around?span=0", bia.token).body["entries"].size(), 1u);
    // Bia is first and has no rows above her, so getting all four shows that the default span
    // reaches at least three rows down.
    EXPECT_EQ(client->Get("/v1/leaderboards/board/around", bia.token).body["entries"].size(), 4u);
    const TestAccount newcomer = Player();
    EXPECT_TRUE(client->Get("/v1/leaderboards/board/around", newcomer.token).body["entries"].empty());
}

// Tries both limits on a score, the pace and the ceiling, and checks after each refusal that the
// kept best still stands.
TEST_F(LeaderboardTest, ImplausibleScoresAreRefusedAndLeaveTheBestAsItWas) {
    // 100 points a second in the test settings, ceiling 1,000,000.
    const TestAccount fresh = client->CreateAccount();  // made just now: no play behind it yet
    // At 100 points a second 5000 points need 50 seconds of play. The request is well formed,
    // hence 422 rather than 400.
    EXPECT_EQ(client->Post("/v1/leaderboards/board/scores", json{{"score", 5000}}, fresh.token).status, 422);

    const TestAccount player = Player();
    auto report = [&](long long score) { return client->Post("/v1/leaderboards/board/scores", json{{"score", score}}, player.token); };
    // The base for the steps below, which would mean nothing without it, so the test stops here if
    // it is refused.
    ASSERT_EQ(report(1000).status, 200);
    // Ten seconds since that report allow about 1,000 more points.
    Exec("UPDATE scores SET last_report_at = now() - interval '10 seconds'");
    // 2500 is 1500 above the best and would need 15 seconds, but only ten have passed.
    const ApiReply tooFast = report(2500);
    EXPECT_EQ(tooFast.status, 422) << tooFast.raw;
    EXPECT_TRUE(tooFast.body["error"].is_string());
    // 900 more points fit in the ten seconds. This also shows that the refused report did not
    // renew last_report_at; had it done so, almost nothing would be allowed now.
    EXPECT_EQ(report(1900).body["best"], 1900);

    // A day at 100 points a second allows 8,640,000 points, so the pace cannot be what refuses the
    // next score.
    Exec("UPDATE scores SET last_report_at = now() - interval '1 day'");
    EXPECT_EQ(report(1'000'001).status, 422);  // above the ceiling however long the play
    // The ceiling itself is still accepted; only scores above it are refused.
    EXPECT_EQ(report(1'000'000).status, 200);
    const ApiReply top = client->Get("/v1/leaderboards/board/top");
    ASSERT_EQ(top.body["entries"].size(), 1u);
    EXPECT_EQ(top.body["entries"][0]["score"], 1'000'000);
}

using AchievementsTest = ServerApiTest;

// first_flight unlocks in one call and its steps stay 0, while survivor adds up its increments and
// unlocks when 60 and 40 reach 100.
TEST_F(AchievementsTest, UnlockAndIncrementsUpToTheConfiguredSteps) {
    const TestAccount player = Player();
    const TestAccount other = Player();
    EXPECT_EQ(client->Post("/v1/achievements/first_flight/unlock", json::object(), player.token).body,
              (json{{"unlocked", true}, {"steps", 0}}));
    EXPECT_EQ(client->Post("/v1/achievements/survivor/increment", json{{"steps", 60}}, player.token).body,
              (json{{"unlocked", false}, {"steps", 60}}));
    EXPECT_EQ(client->Post("/v1/achievements/survivor/increment", json{{"steps", 40}}, player.token).body,
              (json{{"unlocked", true}, {"steps", 100}}));
    EXPECT_EQ(client->Post("/v1/achievements/unknown/unlock", json::object(), player.token).status, 404);

    // In this brace syntax a list whose items are all pairs starting with a string becomes an
    // object, and any other list an array. So the value here is an array of two objects.
    const json expected = {{"achievements",
                            {{{"id", "first_flight"}, {"unlocked", true}, {"steps", 0}},
                             {{"id", "survivor"}, {"unlocked", true}, {"steps", 100}}}}};
    EXPECT_EQ(client->Get("/v1/achievements", player.token).body, expected);
    // A player with no progress still gets every configured achievement, locked and at 0 steps,
    // and sees nothing of the other player's.
    const json untouched = {{"achievements",
                             {{{"id", "first_flight"}, {"unlocked", false}, {"steps", 0}},
                              {{"id", "survivor"}, {"unlocked", false}, {"steps", 0}}}}};
    EXPECT_EQ(client->Get("/v1/achievements", other.token).body, untouched);
}

using RateLimitTest = ServerApiTest;

TEST_F(RateLimitTest, EachTokenHasItsOwnBucketAndAnEmptyOneGets429WithRetryAfter) {
    server::ServerConfig config = InProcessServer::TestConfig();
    // A refill this slow, one request in two seconds, gives back next to nothing while the test
    // runs, so the counts below are set by the burst of 3.
    config.ratePerSecond = 0.5;
    config.rateBurst = 3;
    // The limits are part of the server's configuration, so it has to start again to use them.
    Restart(config);
    // Accounts are limited by address: two of the three requests of its bucket.
    const TestAccount busy = client->CreateAccount();
    const TestAccount calm = client->CreateAccount();
    // Spends the whole bucket of the busy token; the request after the loop is the first to find
    // it empty.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(client->Get("/v1/me", busy.token).status, 200) << i;
    const ApiReply limited = client->Get("/v1/me", busy.token);
    EXPECT_EQ(limited.status, 429);
    EXPECT_TRUE(limited.body["error"].is_string());
    EXPECT_EQ(limited.retryAfter, "2");  // one request at half a request a second
    // The calm token has made no request yet, so its bucket is full although the busy one is
    // empty.
    EXPECT_EQ(client->Get("/v1/me", calm.token).status, 200);
    // The third request of the address bucket, after the two accounts made above; the fourth, on
    // the next line, is refused. Requests with a token did not draw on it.
    EXPECT_EQ(client->Post("/v1/accounts", json::object()).status, 201);
    EXPECT_EQ(client->Post("/v1/accounts", json::object()).status, 429);
}

using MigrationsTest = ServerApiTest;

TEST_F(MigrationsTest, EachIsAppliedOnceAndRecorded) {
    // The fixture's server applied them to this database already.
    EXPECT_TRUE(server::Migrations::Apply(*db, server::Migrations::BuiltIn()).empty());
    std::set<int> recorded;
    for (const pqxx::row& row : Exec("SELECT version FROM schema_migrations")) recorded.insert(row[0].as<int>());
    std::set<int> known;
    for (const server::Migration& m : server::Migrations::BuiltIn()) known.insert(m.version);
    EXPECT_EQ(recorded, known);
    // Keeps the comparison above from passing on two empty sets.
    EXPECT_GE(known.size(), 4u);

    // A database of its own gets all of them, in order.
    pqxx::connection fresh(PostgresCluster::Shared().CreateDatabase());
    const std::vector<int> applied = server::Migrations::Apply(fresh, server::Migrations::BuiltIn());
    // The set checks which versions were applied and is_sorted checks their order, which a set
    // would lose.
    EXPECT_EQ(std::set<int>(applied.begin(), applied.end()), known);
    EXPECT_TRUE(std::is_sorted(applied.begin(), applied.end()));
}

TEST_F(ServerApiTest, HealthAnswersWhileTheDatabaseDoes) {
    const ApiReply health = client->Get("/health");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.body, (json{{"ok", true}}));
}

// The database ends every connection the server keeps (as a restart of PostgreSQL does, once it is back):
// the next requests are answered as usual, not with 503s until each pooled connection has failed once.
TEST_F(ServerApiTest, PooledConnectionsTheDatabaseEndedAreReplacedWithoutFailingARequest) {
    const TestAccount player = Player();
    auto endServersConnections = [&] {
        // Ends the connections to this test's own database except the one that runs the query, so
        // the fixture can still use its connection.
        Exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()");
        // Until the backends have gone, so that their sockets are closed.
        for (int i = 0; i < 500; ++i) {
            // pg_terminate_backend only signals a backend and may return before it has exited, so
            // this polls until none is left, for about five seconds at most (500 waits of 10 ms).
            if (Exec("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()")[0][0]
                    .as<long long>() == 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "the server's connections did not end";
    };
    // Repeated so that the connections opened as replacements are ended in their turn too.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(client->Get("/v1/me", player.token).status, 200);
        endServersConnections();
        const ApiReply me = client->Get("/v1/me", player.token);
        EXPECT_EQ(me.status, 200) << me.raw;
        // The score goes up by one point each round, from 10 to 14, so each report is a new best.
        const ApiReply scored = client->Post("/v1/leaderboards/board/scores", json{{"score", 10 + round}}, player.token);
        // Rules out only 503, the answer to a lost connection; whether the score itself is
        // accepted is not the subject here.
        EXPECT_NE(scored.status, 503) << scored.raw;
    }
}

}  // namespace
}  // namespace server_test
