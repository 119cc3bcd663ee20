/*
 * Picks the version a saved game goes on from when several were committed side by side. ConflictOf
 * builds the list and puts the head first, and SettleConflict relies on that place, since it takes
 * the front element as the current version. Both work only on their arguments and keep no state.
 */
#include "protocol/conflict_settlement.hpp"

#include <algorithm>
#include <map>
#include <set>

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
            // The answer is a base, not a listed version's own number: commits made from 4 and 3
            // give 3. The current version's base takes no part.
            return std::min_element(beside.begin(), beside.end(), [](const auto& a, const auto& b) { return a.base < b.base; })
                ->base;
        }
    }
    return current.version;
}

std::vector<ConflictingVersion> ConflictOf(std::span<const ConflictingVersion> stored, std::int64_t head, std::int64_t firstPending) {
    std::map<std::int64_t, ConflictingVersion> byVersion;
    for (const ConflictingVersion& v : stored) byVersion[v.version] = v;
    const auto current = byVersion.find(head);
    if (current == byVersion.end()) return {};
    std::set<std::int64_t> headLine;
    // Walks from the head back through its bases. The failed insert ends the walk if bases form a
    // loop. With firstPending 5, head 7 from 5, and 6 from 5, the line is {7, 5} and the result is
    // 7, 6.
    for (auto at = current; at != byVersion.end() && at->first >= firstPending && headLine.insert(at->first).second;)
        at = byVersion.find(at->second.base);
    std::vector<ConflictingVersion> versions{current->second};
    // The map runs in ascending version order, which gives SettleConflict its oldest-first list.
    for (const auto& [version, v] : byVersion)
        if (version >= firstPending && !headLine.contains(version)) versions.push_back(v);
    return versions;
}

}  // namespace protocol
