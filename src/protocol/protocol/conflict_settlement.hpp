#pragma once

#include "protocol/conflict_strategy.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace protocol {

// One version of a saved game taking part in a conflict, as the store that keeps it knows it.
struct ConflictingVersion {
    std::int64_t version = 0;
    std::int64_t base = 0;      // the version it was committed from
    std::int64_t playTime = 0;  // how long the game had been played when it was committed
    std::int64_t savedAt = 0;   // when it was committed, in any unit that grows with time
};

// The one rule by which every store of saved games settles a conflict. `versions` holds the current
// version first, then every version committed beside it, oldest first. The answer is the version the
// game continues from, or nothing when the strategy leaves the conflict for a later open (UseManual,
// UseUnmerged).
//
// - UseLongestPlaytime: the longest played; on a tie the earlier in the list.
// - UseMostRecentlySaved: the latest saved; on a tie the later in the list.
// - UseLastKnownGood: the oldest version that a conflicting commit was made from, the last one that
//   every commit had seen.
// - UseOriginal: the current version.
std::optional<std::int64_t> SettleConflict(ConflictStrategy strategy, std::span<const ConflictingVersion> versions);

// The versions of a conflict, in the order SettleConflict takes them, out of `stored`: every version
// of the game from `firstPending` (the first one committed beside the head since the last settle) on,
// and the head, in any order. A commit that moved the head is not in the conflict: the versions of the
// head's own line (its base, that one's base, ...) are left out, and every other one is kept, however
// many devices committed from the same version.
std::vector<ConflictingVersion> ConflictOf(std::span<const ConflictingVersion> stored, std::int64_t head, std::int64_t firstPending);

}  // namespace protocol
