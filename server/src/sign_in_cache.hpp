#pragma once

#include "accounts.hpp"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace server {

// Tokens the database has recognised lately, by their hash (never the token itself), so that a player's
// requests do not each ask the database who they are. Tokens are never revoked, so a remembered one is
// never wrong; the age bound keeps the copy small and lets a future revocation take effect soon. Only
// recognised tokens are remembered, so guessing fills nothing.
class SignInCache {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kMaxEntries = 100'000;

    explicit SignInCache(std::chrono::seconds maxAge, std::size_t maxEntries = kMaxEntries)
        : maxAge(maxAge), maxEntries(maxEntries) {}

    std::optional<Player> Find(const std::string& tokenHash, Clock::time_point now = Clock::now());
    void Keep(const std::string& tokenHash, const Player& player, Clock::time_point now = Clock::now());

private:
    struct Entry {
        Player player;
        Clock::time_point keptAt;
    };

    const std::chrono::seconds maxAge;
    const std::size_t maxEntries;
    std::mutex mutex;
    std::unordered_map<std::string, Entry> entries;
};

}  // namespace server
