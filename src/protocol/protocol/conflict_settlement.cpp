#include "protocol/conflict_settlement.hpp"

#include <algorithm>

namespace protocol {

std::optional<std::int64_t> SettleConflict(ConflictStrategy strategy, std::span<const ConflictingVersion> versions) {
    if (versions.empty()) return std::nullopt;
    const ConflictingVersion& current = versions.front();
    const std::span<const ConflictingVersion> beside = versions.subspan(1);
    switch (strategy) {
        case ConflictStrategy::UseManual:
        case ConflictStrategy::UseUnmerged:
            return std::nullopt;
        case ConflictStrategy::UseOriginal:
            return current.version;
        case ConflictStrategy::UseLongestPlaytime:
            return std::max_element(versions.begin(), versions.end(),
                                    [](const auto& a, const auto& b) { return a.playTime < b.playTime; })
                ->version;
        case ConflictStrategy::UseMostRecentlySaved: {
            const ConflictingVersion* latest = &current;
            for (const ConflictingVersion& v : beside)
                if (v.savedAt >= latest->savedAt) latest = &v;
            return latest->version;
        }
        case ConflictStrategy::UseLastKnownGood: {
            if (beside.empty()) return current.version;
            return std::min_element(beside.begin(), beside.end(), [](const auto& a, const auto& b) { return a.base < b.base; })
                ->base;
        }
    }
    return current.version;
}

}  // namespace protocol
