/*
 * Answers token lookups from a map guarded by one mutex; an expired entry goes when a lookup meets
 * it, or in a sweep that Keep runs only once the map is full.
 */
#include "sign_in_cache.hpp"

namespace server {

std::optional<Player> SignInCache::Find(const std::string& tokenHash, Clock::time_point now) {
    std::lock_guard lock(mutex);
    const auto it = entries.find(tokenHash);
    if (it == entries.end()) return std::nullopt;
    // An entry exactly maxAge old still counts, here and in Keep's sweep.
    if (now - it->second.keptAt > maxAge) {
        entries.erase(it);
        return std::nullopt;
    }
    return it->second.player;
}

void SignInCache::Keep(const std::string& tokenHash, const Player& player, Clock::time_point now) {
    if (maxAge.count() <= 0) return;
    std::lock_guard lock(mutex);
    if (entries.size() >= maxEntries) {
        std::erase_if(entries, [&](const auto& entry) { return now - entry.second.keptAt > maxAge; });
        if (entries.size() >= maxEntries) entries.clear();  // all fresh: start over rather than grow
    }
    entries.insert_or_assign(tokenHash, Entry{player, now});
}

}  // namespace server
