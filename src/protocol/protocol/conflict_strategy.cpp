/*
 * Converts strategies to and from text by their position in kConflictStrategyNames, so that array
 * and the enumeration must change together.
 */
#include "protocol/conflict_strategy.hpp"

#include <iterator>

namespace protocol {

const char* NameOf(ConflictStrategy strategy) { return kConflictStrategyNames[static_cast<int>(strategy)]; }

std::optional<ConflictStrategy> ConflictStrategyNamed(std::string_view name) {
    // The match is exact and case-sensitive; an empty name finds nothing.
    for (std::size_t i = 0; i < std::size(kConflictStrategyNames); ++i)
        if (name == kConflictStrategyNames[i]) return static_cast<ConflictStrategy>(i);
    return std::nullopt;
}

std::string ConflictStrategyList() {
    std::string list;
    for (const char* name : kConflictStrategyNames) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

}  // namespace protocol
