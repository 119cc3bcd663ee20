#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace protocol {

// Which version an open settles on when a saved game holds versions that conflict: commits made from a
// version older than the one that had become current meanwhile.
enum class ConflictStrategy {
    UseLongestPlaytime,
    UseOriginal,
    UseUnmerged,
    UseManual,
    UseLastKnownGood,
    UseMostRecentlySaved,
};

// The strategies' names, in the enumeration's order: as data files and the wire write them.
inline constexpr const char* kConflictStrategyNames[] = {"UseLongestPlaytime", "UseOriginal",      "UseUnmerged",
                                                         "UseManual",          "UseLastKnownGood", "UseMostRecentlySaved"};

const char* NameOf(ConflictStrategy strategy);
std::optional<ConflictStrategy> ConflictStrategyNamed(std::string_view name);
// "UseLongestPlaytime, UseOriginal, ..." for a message that says what is accepted.
std::string ConflictStrategyList();

}  // namespace protocol
