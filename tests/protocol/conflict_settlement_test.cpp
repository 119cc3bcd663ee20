// The one rule that settles a saved game's conflict, for every strategy, on the pairs the stores keep
// today and on longer lists.
#include "protocol/conflict_settlement.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace conflict_settlement_test {
namespace {

using protocol::ConflictingVersion;
using protocol::ConflictStrategy;
using protocol::SettleConflict;

// One row of the table: `settled` is the version number the strategy must give, or nullopt when
// the conflict stays open. It may be a base that is not itself in `versions`.
struct Case {
    const char* label;
    ConflictStrategy strategy;
    std::vector<ConflictingVersion> versions;  // {version, base, playTime, savedAt}, the current one first
    std::optional<std::int64_t> settled;
};

// Where a strategy reads one field, another may point the other way: in the first row version 4
// was played longer but saved earlier, so comparing savedAt would wrongly give 3. Ties differ by
// strategy: equal play time keeps the first entry, equal save time takes the later one. In the
// rows with three versions that expect 6, the winner stands in the middle, so picking the first or
// last entry fails.
const Case kCases[] = {
    {"longest play: the one beside wins when played longer", ConflictStrategy::UseLongestPlaytime,
     {{3, 2, 100, 50}, {4, 1, 101, 40}}, 4},
    {"longest play: a tie keeps the current one", ConflictStrategy::UseLongestPlaytime, {{3, 2, 100, 50}, {4, 1, 100, 60}}, 3},
    {"longest play: the current one wins when played longer", ConflictStrategy::UseLongestPlaytime,
     {{3, 2, 100, 50}, {4, 1, 99, 60}}, 3},
    {"most recent: the later save wins", ConflictStrategy::UseMostRecentlySaved, {{3, 2, 0, 50}, {4, 1, 0, 51}}, 4},
    {"most recent: a tie goes to the one committed later", ConflictStrategy::UseMostRecentlySaved,
     {{3, 2, 0, 50}, {4, 1, 0, 50}}, 4},
    {"most recent: the current one when it was saved last", ConflictStrategy::UseMostRecentlySaved,
     {{3, 2, 0, 50}, {4, 1, 0, 49}}, 3},
    {"last known good: the version the commit beside was made from", ConflictStrategy::UseLastKnownGood,
     {{3, 2, 0, 0}, {4, 1, 0, 0}}, 1},
    {"original: the current one", ConflictStrategy::UseOriginal, {{3, 2, 900, 900}, {4, 1, 1, 1}}, 3},
    {"manual: left for later", ConflictStrategy::UseManual, {{3, 2, 0, 0}, {4, 1, 0, 0}}, std::nullopt},
    {"unmerged: left for later", ConflictStrategy::UseUnmerged, {{3, 2, 0, 0}, {4, 1, 0, 0}}, std::nullopt},
    {"three versions: the longest played of all", ConflictStrategy::UseLongestPlaytime,
     {{5, 4, 10, 0}, {6, 2, 30, 0}, {7, 3, 20, 0}}, 6},
    {"three versions: the latest saved of all", ConflictStrategy::UseMostRecentlySaved,
     {{5, 4, 0, 10}, {6, 2, 0, 30}, {7, 3, 0, 20}}, 6},
    {"three versions: the oldest base any commit was made from", ConflictStrategy::UseLastKnownGood,
     {{5, 4, 0, 0}, {6, 3, 0, 0}, {7, 2, 0, 0}}, 2},
    {"no conflict: the only version", ConflictStrategy::UseLastKnownGood, {{5, 4, 0, 0}}, 5},
};

TEST(SettleConflict, EachStrategyPicksItsVersion) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(SettleConflict(c.strategy, c.versions), c.settled);
    }
    // UseOriginal otherwise takes the first entry; an empty list has none, so the result is empty.
    EXPECT_EQ(SettleConflict(ConflictStrategy::UseOriginal, {}), std::nullopt);
}

TEST(ConflictStrategyNames, NameAndParseEveryStrategyBothWays) {
    for (const char* name : protocol::kConflictStrategyNames) {
        const std::optional<ConflictStrategy> strategy = protocol::ConflictStrategyNamed(name);
        // An assertion that stops the test, because the next line dereferences the optional.
        ASSERT_TRUE(strategy.has_value()) << name;
        EXPECT_STREQ(protocol::NameOf(*strategy), name);
        // Looks only for the name somewhere in the list's text, so its order and separators are
        // free to change.
        EXPECT_NE(protocol::ConflictStrategyList().find(name), std::string::npos);
    }
    // Parsing minds the case of the first letter, and an empty name stands for no strategy rather
    // than a default.
    EXPECT_EQ(protocol::ConflictStrategyNamed("useManual"), std::nullopt);
    EXPECT_EQ(protocol::ConflictStrategyNamed(""), std::nullopt);
}

}  // namespace
}  // namespace conflict_settlement_test
