// The pieces under the API that need no database: base64, the token bucket, token helpers, the top cache, remembered sign-ins.
#include "protocol/base64.hpp"
#include "rate_limiter.hpp"
#include "secure_token.hpp"
#include "sign_in_cache.hpp"
#include "top_cache.hpp"

#include <gtest/gtest.h>

namespace server_test {
namespace {

TEST(Base64Test, RoundTripsAndRefusesTextThatIsNotCanonical) {
    // Lengths of 0 to 4 bytes meet each padding case: one byte left over gives ==, two give =,
    // none gives no padding. The last entry also brings in both / and +.
    const std::vector<std::pair<std::vector<std::uint8_t>, std::string>> known = {
        {{}, ""}, {{'f'}, "Zg=="}, {{'f', 'o'}, "Zm8="}, {{'f', 'o', 'o'}, "Zm9v"}, {{0xFF, 0x00, 0xFE, 0x01}, "/wD+AQ=="}};
    for (const auto& [bytes, text] : known) {
        EXPECT_EQ(protocol::Base64::Encode(bytes), text);
        EXPECT_EQ(protocol::Base64::Decode(text), bytes) << text;
        EXPECT_EQ(protocol::Base64::DecodedSize(text), bytes.size()) << text;
    }
    // Zh== would yield the same byte as Zg==, but h is 33 (100001), so the four bits left over are
    // not zero; in Zm9= the 9 is 61 (111101) and leaves 01. Accepting them would give one value
    // several texts. The rest have missing, excess or misplaced padding, or a character outside
    // the alphabet.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zh==", "Zm9=", "Zm=v", "Zm9v=AAA", "Zm9!", "Zm9v\n"})
        EXPECT_FALSE(protocol::Base64::Decode(bad).has_value()) << bad;
}

TEST(RateLimiterTest, BurstThenRefillAtTheRateWithBucketsApart) {
    // Two requests a second, with a burst of three.
    server::RateLimiter limiter(2.0, 3.0);
    // The time is passed in, so the test moves the clock by hand and never sleeps.
    const auto t0 = server::RateLimiter::Clock::time_point{} + std::chrono::hours(1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(limiter.Take("a", t0).has_value()) << i;
    // An empty result grants the request and a value refuses it. With the burst spent at t0, the
    // next token is half a second away.
    EXPECT_EQ(limiter.Take("a", t0), 1);
    EXPECT_FALSE(limiter.Take("b", t0).has_value());
    // Half a second refills one request at two a second; a long pause refills only up to the burst.
    EXPECT_FALSE(limiter.Take("a", t0 + std::chrono::milliseconds(500)).has_value());
    // Half a second at two a second made one token, which the line before took.
    EXPECT_TRUE(limiter.Take("a", t0 + std::chrono::milliseconds(500)).has_value());
    const auto later = t0 + std::chrono::minutes(5);
    // The pause would earn 599 tokens (299.5 s at two a second), yet three are granted and the
    // fourth is refused.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(limiter.Take("a", later).has_value()) << i;
    EXPECT_TRUE(limiter.Take("a", later).has_value());
}

TEST(SecureTokenTest, RandomTokensDifferAndHashesAreSha256) {
    const std::string a = server::SecureToken::RandomHex(32), b = server::SecureToken::RandomHex(32);
    // 32 random bytes are written as 64 hexadecimal digits.
    EXPECT_TRUE(server::SecureToken::IsLowerHex(a, 64));
    EXPECT_NE(a, b);
    EXPECT_EQ(server::SecureToken::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_TRUE(server::SecureToken::EqualInConstantTime(a, std::string(a)));
    EXPECT_FALSE(server::SecureToken::EqualInConstantTime(a, b));
    // Lengths of 64 and 63 must compare as unequal, not read past the shorter text.
    EXPECT_FALSE(server::SecureToken::EqualInConstantTime(a, a.substr(1)));
    const std::string code = server::SecureToken::RandomFrom("ABCD", 1000);
    EXPECT_EQ(code.find_first_not_of("ABCD"), std::string::npos);
    // With an even draw, the chance that a given letter is missing from 1000 is 0.75 to the
    // 1000th, about 1 in 10^125, so this does not fail by luck.
    for (const char c : std::string("ABCD")) EXPECT_NE(code.find(c), std::string::npos) << c;
}

struct Row {
    std::int64_t score = 0;
    bool operator==(const Row&) const = default;
};
using Cache = server::TopCache<Row>;

TEST(TopCacheTest, ServesWhatWasReadUntilAReportCouldEnterIt) {
    // A top of three rows; the hour's age is long enough that only reports can drop them here.
    Cache cache(3, std::chrono::hours(1));
    const std::vector<Row> full = {{30}, {20}, {10}};
    std::uint64_t generation = 0;
    // A miss also sets generation, which the reader hands back to Keep with the rows it then read.
    EXPECT_FALSE(cache.Find("board", generation));
    cache.Keep("board", generation, full);
    EXPECT_EQ(cache.Find("board", generation), full);

    cache.Reported("board", 9);  // below the last row: the rows stand
    EXPECT_EQ(cache.Find("board", generation), full);
    cache.Reported("other", 100);  // another board's report
    EXPECT_EQ(cache.Find("board", generation), full);
    cache.Reported("board", 10);  // a tie may rank either side: dropped
    EXPECT_FALSE(cache.Find("board", generation));

    // Fewer rows than the top holds: any report could enter them.
    cache.Keep("board", generation, {{5}});
    ASSERT_TRUE(cache.Find("board", generation));
    // 0 is below the 5 held, but with one row of three it would still take second place.
    cache.Reported("board", 0);
    EXPECT_FALSE(cache.Find("board", generation));
}

TEST(TopCacheTest, RowsReadBeforeAReportAreNotKept) {
    Cache cache(3, std::chrono::hours(1));
    // The rule must hold for a board whose rows were dropped by a report and for one that never
    // had rows in the cache.
    for (const char* board : {"seen", "new"}) {
        SCOPED_TRACE(board);
        std::uint64_t generation = 0;
        if (std::string(board) == "seen") {
            cache.Find(board, generation);
            cache.Keep(board, generation, {{1}});
            cache.Reported(board, 2);
        }
        ASSERT_FALSE(cache.Find(board, generation));
        cache.Reported(board, 50);  // lands while this reader asks the database
        // This generation dates from before the report of 50. Keeping {40} would serve a top
        // without that score for up to an hour.
        cache.Keep(board, generation, {{40}});
        // Besides checking the miss, this Find fetches the new generation, without which the next
        // Keep would be refused too.
        EXPECT_FALSE(cache.Find(board, generation));
        cache.Keep(board, generation, {{50}, {40}});  // read after it
        EXPECT_EQ(cache.Find(board, generation), (std::vector<Row>{{50}, {40}}));
    }
}

TEST(TopCacheTest, KeepsNothingWithoutAnAgeAndAtMostSoManyBoards) {
    Cache off(3, std::chrono::milliseconds(0));
    std::uint64_t generation = 0;
    off.Find("board", generation);
    off.Keep("board", generation, {{1}});
    EXPECT_FALSE(off.Find("board", generation));

    Cache cache(3, std::chrono::hours(1));
    // Runs one past the bound: boards 0 to kMaxBoards - 1 are kept, and the last one is not.
    for (std::size_t i = 0; i <= Cache::kMaxBoards; ++i) {
        const std::string board = "board" + std::to_string(i);
        cache.Find(board, generation);
        cache.Keep(board, generation, {{1}});
        EXPECT_EQ(cache.Find(board, generation).has_value(), i < Cache::kMaxBoards) << board;
    }
}

TEST(SignInCacheTest, RemembersARecognisedTokenForItsAgeOnly) {
    using namespace std::chrono_literals;
    server::SignInCache cache(60s);
    const auto start = server::SignInCache::Clock::time_point() + 1h;
    const server::Player ana{"id-ana", "Ana"};
    EXPECT_FALSE(cache.Find("hash-ana", start));
    cache.Keep("hash-ana", ana, start);
    // Exactly 60 s old still counts; the limit is inclusive.
    const auto found = cache.Find("hash-ana", start + 60s);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, "id-ana");
    EXPECT_EQ(found->displayName, "Ana");
    EXPECT_FALSE(cache.Find("hash-other", start));
    EXPECT_FALSE(cache.Find("hash-ana", start + 61s));  // too old: asked of the database again
    // At 1 s the entry would be young enough again, so a miss here shows that the Find at 61 s
    // erased it.
    EXPECT_FALSE(cache.Find("hash-ana", start + 1s));   // and forgotten, not merely hidden

    server::SignInCache off(0s);
    off.Keep("hash-ana", ana, start);
    // Asked at the very instant it was kept: an age of zero turns the cache off rather than
    // allowing entries 0 s old.
    EXPECT_FALSE(off.Find("hash-ana", start));
}

TEST(SignInCacheTest, StaysWithinItsBound) {
    using namespace std::chrono_literals;
    constexpr std::size_t kBound = 50;
    server::SignInCache cache(60s, kBound);
    const auto start = server::SignInCache::Clock::time_point() + 1h;
    const server::Player player{"id", "P"};
    for (std::size_t i = 0; i < kBound; ++i) cache.Keep("old-" + std::to_string(i), player, start);
    // Full of expired entries: they make room and the fresh ones stay.
    cache.Keep("fresh", player, start + 2min);
    // The 50 old entries are now 120 s old against a limit of 60 s.
    EXPECT_TRUE(cache.Find("fresh", start + 2min));
    EXPECT_FALSE(cache.Find("old-0", start + 2min));
    // Starts at 1 because fresh already holds a place: with 49 more the cache is exactly at its
    // bound of 50.
    for (std::size_t i = 1; i < kBound; ++i) cache.Keep("new-" + std::to_string(i), player, start + 2min);
    // Full of fresh entries: it starts over rather than grow.
    cache.Keep("one-more", player, start + 2min);
    EXPECT_TRUE(cache.Find("one-more", start + 2min));
    // Not expired, so only the clearing of the full cache can have removed it.
    EXPECT_FALSE(cache.Find("fresh", start + 2min));
}

}  // namespace
}  // namespace server_test
