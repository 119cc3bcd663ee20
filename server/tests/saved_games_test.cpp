// Saved games through the HTTP API: versions, and two commits from one version kept until an open
// settles them by its strategy.
#include "support/server_api_test.hpp"

#include "protocol/base64.hpp"

namespace server_test {
namespace {

using nlohmann::json;

class SavedGamesTest : public ServerApiTest {
protected:
    void SetUp() override {
        ServerApiTest::SetUp();
        player = Player();
    }
    ApiReply Open(const std::string& name, const std::string& strategy) {
        return client->Post("/v1/saves/" + name + "/open", json{{"strategy", strategy}}, player.token);
    }
    ApiReply Commit(const std::string& name, long long version, const std::string& description,
                    const std::vector<std::uint8_t>& data, long long playedMillis) {
        const json body = {{"version", version}, {"description", description}, {"data", protocol::Base64::Encode(data)},
                           {"playedMillis", playedMillis}};
        return client->Post("/v1/saves/" + name + "/commit", body, player.token);
    }
    std::vector<std::uint8_t> Read(const std::string& name, long long version) {
        const ApiReply read = client->Get("/v1/saves/" + name + "/versions/" + std::to_string(version), player.token);
        EXPECT_EQ(read.status, 200) << read.raw;
        return protocol::Base64::Decode(read.body.value("data", "?")).value_or(std::vector<std::uint8_t>{0xEE});
    }
    TestAccount player;
};

TEST_F(SavedGamesTest, MissingGameOpensEmptyAtVersionZeroAndCommitsFollowEachOther) {
    EXPECT_EQ(Open("record", "UseLongestPlaytime").body, (json{{"name", "record"}, {"version", 0}, {"description", ""}}));
    EXPECT_TRUE(Read("record", 0).empty());

    std::vector<std::uint8_t> bytes(256, 0);
    bytes[0] = 0x00;
    bytes[1] = 0xFF;
    bytes[255] = 0x7F;
    EXPECT_EQ(Commit("record", 0, "Last save: one", bytes, 1000).body,
              (json{{"name", "record"}, {"version", 1}, {"description", "Last save: one"}, {"conflict", false}}));
    EXPECT_EQ(Commit("record", 1, "Last save: two", {1, 2, 3}, 2000).body["conflict"], false);
    EXPECT_EQ(Open("record", "UseLongestPlaytime").body, (json{{"name", "record"}, {"version", 2}, {"description", "Last save: two"}}));
    EXPECT_EQ(Read("record", 1), bytes);
    EXPECT_EQ(Read("record", 2), (std::vector<std::uint8_t>{1, 2, 3}));

    // Another player's game of the same name is a different game.
    const TestAccount other = Player();
    EXPECT_EQ(client->Post("/v1/saves/record/open", json{{"strategy", "UseManual"}}, other.token).body["version"], 0);
    EXPECT_EQ(client->Get("/v1/saves/record/versions/2", other.token).status, 404);
}

TEST_F(SavedGamesTest, SavedGameAtTheLimitIsKeptWhole) {
    Open("big", "UseManual");
    std::vector<std::uint8_t> bytes(64 * 1024);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    ASSERT_EQ(Commit("big", 0, "full", bytes, 1).status, 200);
    EXPECT_EQ(Read("big", 1), bytes);
}

TEST_F(SavedGamesTest, TwoCommitsFromOneVersionAreBothKeptAndTheNextOpenSettlesThem) {
    struct Case {
        const char* strategy;
        long long firstPlayed, secondPlayed;
        long long settled;  // 1 the first commit (the head), 2 the second (pending), 0 the version both read
        bool kept;          // the conflict is still there for a later open
    };
    const Case cases[] = {
        {"UseLongestPlaytime", 500, 100, 1, false},
        {"UseLongestPlaytime", 100, 500, 2, false},
        {"UseMostRecentlySaved", 500, 100, 2, false},
        {"UseLastKnownGood", 500, 100, 0, false},
        {"UseOriginal", 100, 500, 1, false},
        {"UseManual", 100, 500, 1, true},
        {"UseUnmerged", 100, 500, 1, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strategy);
        const std::string name = "game" + std::to_string(++n);
        Open(name, c.strategy);
        const ApiReply first = Commit(name, 0, "phone", {1}, c.firstPlayed);
        const ApiReply second = Commit(name, 0, "tablet", {2}, c.secondPlayed);
        EXPECT_EQ(first.body["conflict"], false);
        EXPECT_EQ(second.body["conflict"], true);
        EXPECT_EQ(second.body["version"], 2);
        // Neither is lost: both versions read back before any open settles them.
        EXPECT_EQ(Read(name, 1), std::vector<std::uint8_t>{1});
        EXPECT_EQ(Read(name, 2), std::vector<std::uint8_t>{2});

        EXPECT_EQ(Open(name, c.strategy).body["version"], c.settled);
        // A later open with another strategy finds the pair only when the first one kept it.
        EXPECT_EQ(Open(name, "UseMostRecentlySaved").body["version"], c.kept ? 2 : c.settled);
    }
}

// Three devices from one version, after 1 s, 100 s and 2 s of play: the one played longest wins, not the
// last to commit. Twenty: every one but the first is told of the conflict, every one is kept and takes
// part in the settle, wherever the winner came in the order.
TEST_F(SavedGamesTest, EveryCommitFromOneVersionIsKeptUntilTheOpenSettlesAmongAllOfThem) {
    Open("three", "UseLongestPlaytime");
    for (const long long played : {1000LL, 100000LL, 2000LL}) Commit("three", 0, "device", {static_cast<std::uint8_t>(played / 1000)}, played);
    const ApiReply three = Open("three", "UseLongestPlaytime");
    EXPECT_EQ(three.body["version"], 2);
    EXPECT_EQ(Read("three", 2), std::vector<std::uint8_t>{100});

    Open("twenty", "UseManual");
    int conflicts = 0;
    for (int i = 0; i < 20; ++i) {
        const ApiReply committed = Commit("twenty", 0, "device", {static_cast<std::uint8_t>(i)}, i == 7 ? 100000 : 1000 + i);
        ASSERT_EQ(committed.status, 200) << committed.raw;
        EXPECT_EQ(committed.body["version"], i + 1);
        conflicts += committed.body["conflict"] == true;
    }
    EXPECT_EQ(conflicts, 19);
    // Left alone by the manual strategy: all twenty are still there for the next open.
    EXPECT_EQ(Open("twenty", "UseManual").body["version"], 1);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Read("twenty", i + 1), std::vector<std::uint8_t>{static_cast<std::uint8_t>(i)});
    EXPECT_EQ(Open("twenty", "UseLongestPlaytime").body["version"], 8);
    // Settled: a later open finds no conflict left.
    EXPECT_EQ(Open("twenty", "UseMostRecentlySaved").body["version"], 8);
}

TEST_F(SavedGamesTest, CommitToAnUnknownGameOrVersionIsRefused) {
    EXPECT_EQ(Commit("never-opened", 0, "x", {1}, 0).status, 404);
    Open("known", "UseManual");
    EXPECT_EQ(Commit("known", 7, "x", {1}, 0).status, 404);
    EXPECT_EQ(Count("saved_game_versions"), 1);  // the empty version 0 only
}

}  // namespace
}  // namespace server_test
