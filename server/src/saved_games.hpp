#pragma once

#include "connection_pool.hpp"
#include "protocol/conflict_strategy.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

using protocol::ConflictStrategy;

// Each player's saved games, every commit kept as a numbered version. A commit names the version it was
// opened at; one made from an older version than the current head is kept beside it, with every other
// such one since the last settle (the game's `pending` is the first of them), and the next open settles
// all of them together by its strategy, so that devices saving at once lose nothing silently (the
// manual and unmerged strategies leave them for a later open).
class SavedGames {
public:
    static constexpr std::size_t kMaxDataBytes = 64 * 1024;

    struct Handle {
        std::string name;
        std::int64_t version = 0;
        std::string description;
        bool conflict = false;  // a commit kept beside a newer head
    };
    struct Version {
        std::int64_t version = 0;
        std::string description;
        std::vector<std::uint8_t> data;
    };

    explicit SavedGames(ConnectionPool& pool);

    // Creates a missing game empty at version 0.
    Handle Open(const std::string& playerId, const std::string& name, ConflictStrategy strategy);
    // ApiError 404 for an unknown game or version.
    Version Read(const std::string& playerId, const std::string& name, std::int64_t version);
    Handle Commit(const std::string& playerId, const std::string& name, std::int64_t openedVersion,
                  const std::string& description, const std::vector<std::uint8_t>& data, std::int64_t playedMillis);

private:
    ConnectionPool& pool;
};

}  // namespace server
