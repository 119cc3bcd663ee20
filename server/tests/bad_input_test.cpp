// Requests the API must refuse: each gets a 4xx with a JSON error naming the problem, and none of them
// changes a row.
#include "support/server_api_test.hpp"

#include "protocol/base64.hpp"
#include "secure_token.hpp"

#include <map>

namespace server_test {
namespace {

using nlohmann::json;

// The tables whose row counts must stay the same. A new table that requests can write to belongs
// here too, or rows added to it would go unnoticed.
const char* const kTables[] = {"accounts",     "account_tokens", "transfer_codes",     "scores",
                               "achievements", "saved_games",    "saved_game_versions"};

class BadInputTest : public ServerApiTest {
protected:
    // Keyed by table name, so that a failed comparison of two results shows which table changed.
    std::map<std::string, long long> Rows() {
        std::map<std::string, long long> rows;
        for (const char* table : kTables) rows[table] = Count(table);
        return rows;
    }
};

// Sends each bad request of a table to one server, checks the status and the form of the error,
// and compares the row counts from before and after the whole run.
TEST_F(BadInputTest, EachGets4xxWithJsonErrorAndNothingIsStored) {
    const TestAccount player = Player();
    const std::string& token = player.token;
    // The commit cases need a saved game that exists, or they would be refused for its absence
    // rather than for the fault each one tests. Opening it makes version 0.
    ASSERT_EQ(client->Post("/v1/saves/record/open", json{{"strategy", "UseManual"}}, token).status, 200);
    const std::string sql = "x'); DROP TABLE scores; --";
    // Random hex that was given to no account, so it must be refused as unknown.
    const std::string otherToken = server::SecureToken::RandomHex(32);
    // 65,537 bytes, one over the limit. As base64 they take about 87,000 characters, which still
    // fits in a body of 128 KiB, so the 413 comes from the limit on saved games and not from the
    // one on bodies.
    const std::string bigSave = protocol::Base64::Encode(std::vector<std::uint8_t>(64 * 1024 + 1, 0x41));
    // Starts from a body that is valid for the opened game and applies the given changes, so that
    // each case has a single fault. A null removes its key, another value replaces it, and no
    // changes leave the valid body as it is.
    auto commit = [](json changes) {
        json body = {{"version", 0}, {"description", "d"}, {"data", "AAEC"}, {"playedMillis", 0}};
        for (const auto& [key, value] : changes.items()) {
            if (value.is_null())
                body.erase(key);
            else
                body[key] = value;
        }
        return body.dump();
    };
    // The cases below fill these fields by position, so their order matters.
    struct Case {
        const char* what;
        const char* method;
        std::string path;
        // Sent as it stands, which lets a case hold text that is not JSON at all; GET cases leave
        // it unused.
        std::string body;
        // Empty for a request made without signing in.
        std::string token;
        int status;
    };
    // The statuses follow one scheme: 400 for input of the wrong form or range, 401 for a missing
    // or unknown token, 404 for well-formed input that names nothing, 413 for too much data. Many
    // values sit just past a limit: 2147483648 is one more than a signed 32-bit integer holds, and
    // 18446744073709551615 fits only an unsigned 64-bit one. Ids in paths are percent-encoded so
    // that they arrive as part of the path.
    const std::vector<Case> cases = {
        {"malformed JSON", "POST", "/v1/accounts", "{\"displayName\": ", "", 400},
        {"not an object", "POST", "/v1/accounts", "[\"Ana\"]", "", 400},
        {"name of the wrong type", "POST", "/v1/accounts", R"({"displayName": 7})", "", 400},
        {"empty name", "POST", "/v1/accounts", R"({"displayName": ""})", "", 400},
        {"name of spaces alone", "POST", "/v1/accounts", R"({"displayName": "   "})", "", 400},
        {"name too long", "POST", "/v1/accounts", json{{"displayName", std::string(33, 'a')}}.dump(), "", 400},
        {"name with a control character", "POST", "/v1/accounts", R"({"displayName": "a\u0007b"})", "", 400},
        {"body over 128 KiB", "POST", "/v1/accounts", json{{"displayName", std::string(130 * 1024, 'a')}}.dump(), "", 413},
        {"no token", "POST", "/v1/leaderboards/board/scores", R"({"score": 1})", "", 401},
        {"unknown token", "POST", "/v1/leaderboards/board/scores", R"({"score": 1})", otherToken, 401},
        {"token that is not hex", "GET", "/v1/me", "", "' OR '1'='1", 401},
        {"SQL in a token", "POST", "/v1/transfer-codes", "{}", sql, 401},
        {"score as a string", "POST", "/v1/leaderboards/board/scores", R"({"score": "10"})", token, 400},
        {"fractional score", "POST", "/v1/leaderboards/board/scores", R"({"score": 1.5})", token, 400},
        {"negative score", "POST", "/v1/leaderboards/board/scores", R"({"score": -1})", token, 400},
        {"score past 64 bits", "POST", "/v1/leaderboards/board/scores", R"({"score": 18446744073709551615})", token, 400},
        {"boolean score", "POST", "/v1/leaderboards/board/scores", R"({"score": true})", token, 400},
        {"missing score", "POST", "/v1/leaderboards/board/scores", "{}", token, 400},
        {"SQL in a leaderboard id", "POST", "/v1/leaderboards/x%27%3B%20DROP%20TABLE%20scores%3B--/scores", R"({"score": 1})", token, 400},
        {"leaderboard id too long", "GET", "/v1/leaderboards/" + std::string(65, 'b') + "/top", "", "", 400},
        {"limit zero", "GET", "/v1/leaderboards/board/top?limit=0", "", "", 400},
        {"limit over 100", "GET", "/v1/leaderboards/board/top?limit=101", "", "", 400},
        {"limit not a number", "GET", "/v1/leaderboards/board/top?limit=1%20OR%201", "", "", 400},
        {"span over 25", "GET", "/v1/leaderboards/board/around?span=26", "", token, 400},
        {"zero steps", "POST", "/v1/achievements/survivor/increment", R"({"steps": 0})", token, 400},
        {"steps past 32 bits", "POST", "/v1/achievements/survivor/increment", R"({"steps": 2147483648})", token, 400},
        {"unknown achievement", "POST", "/v1/achievements/nope/unlock", "{}", token, 404},
        {"SQL in an achievement id", "POST", "/v1/achievements/a%27%20OR%201=1--/unlock", "{}", token, 400},
        {"unknown strategy", "POST", "/v1/saves/record/open", R"({"strategy": "UseBest"})", token, 400},
        {"SQL in a strategy", "POST", "/v1/saves/record/open", json{{"strategy", sql}}.dump(), token, 400},
        {"SQL in a saved game name", "POST", "/v1/saves/r%27%3B--/open", R"({"strategy": "UseManual"})", token, 400},
        {"missing data", "POST", "/v1/saves/record/commit", commit({{"data", nullptr}}), token, 400},
        {"data not base64", "POST", "/v1/saves/record/commit", commit({{"data", "AA=C"}}), token, 400},
        {"SQL as data", "POST", "/v1/saves/record/commit", commit({{"data", sql}}), token, 400},
        {"saved game over 64 KiB", "POST", "/v1/saves/record/commit", commit({{"data", bigSave}}), token, 413},
        {"version as a string", "POST", "/v1/saves/record/commit", commit({{"version", "0"}}), token, 400},
        {"negative play time", "POST", "/v1/saves/record/commit", commit({{"playedMillis", -5}}), token, 400},
        {"description of the wrong type", "POST", "/v1/saves/record/commit", commit({{"description", json::array()}}), token, 400},
        {"version never made", "POST", "/v1/saves/record/commit", commit({{"version", 9}}), token, 404},
        {"game never opened", "POST", "/v1/saves/other/commit", commit({}), token, 404},
        {"version not a number", "GET", "/v1/saves/record/versions/1%3B", "", token, 400},
        {"SQL in a transfer code", "POST", "/v1/transfer-codes/redeem", R"({"code": "' OR 1=1--"})", "", 404},
        {"transfer code too long", "POST", "/v1/transfer-codes/redeem", json{{"code", sql}}.dump(), "", 400},
        {"transfer code of the wrong type", "POST", "/v1/transfer-codes/redeem", R"({"code": 12345678})", "", 400},
        {"unknown endpoint", "GET", "/v1/nothing", "", token, 404},
    };

    // Counted after the setup above, so the player and the opened game are not taken for changes.
    const auto before = Rows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made a std::string first because comparing two character pointers would compare
        // addresses, not text.
        const ApiReply reply = std::string(c.method) == "GET" ? client->Get(c.path, c.token) : client->Post(c.path, c.body, c.token);
        EXPECT_EQ(reply.status, c.status) << reply.raw;
        EXPECT_EQ(reply.contentType, "application/json");
        // These two stop the test instead of going on, because reading a key that a const JSON
        // object does not have is undefined.
        ASSERT_TRUE(reply.body.is_object()) << reply.raw;
        ASSERT_TRUE(reply.body.contains("error")) << reply.raw;
        EXPECT_FALSE(reply.body["error"].get<std::string>().empty());
    }
    EXPECT_EQ(Rows(), before);
    // Version 0 can still be read, so the refused commits left the opened game usable.
    EXPECT_EQ(client->Get("/v1/saves/record/versions/0", token).status, 200);
}

// Text that looks like SQL is valid in a name or description: it must be accepted, come back
// unchanged and have no effect on the tables.
TEST_F(BadInputTest, SqlInStoredTextIsKeptAsPlainText) {
    // 27 characters, short enough for the rule on name length, so the name is stored and not
    // refused.
    const std::string name = "R'); DROP TABLE accounts;--";
    const std::string description = "'; DELETE FROM saved_game_versions; --";
    const TestAccount player = Player(name);
    EXPECT_EQ(client->Get("/v1/me", player.token).body["displayName"], name);
    ASSERT_EQ(client->Post("/v1/saves/record/open", json{{"strategy", "UseManual"}}, player.token).status, 200);
    const json body = {{"version", 0}, {"description", description}, {"data", "AAEC"}, {"playedMillis", 0}};
    ASSERT_EQ(client->Post("/v1/saves/record/commit", body, player.token).status, 200);
    // The commit was based on version 0 and made version 1.
    EXPECT_EQ(client->Get("/v1/saves/record/versions/1", player.token).body["description"], description);
    // Counting also shows that the table still exists, since the query would fail on a dropped
    // one.
    EXPECT_EQ(Count("accounts"), 1);
    // Version 0 from opening the game and version 1 from the commit.
    EXPECT_EQ(Count("saved_game_versions"), 2);
}

}  // namespace
}  // namespace server_test
