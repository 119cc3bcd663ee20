#pragma once

#include "connection_pool.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace server {

// Each player's progress on the achievements the server is configured with; an achievement it does not
// know is refused (404). Incremental ones unlock when their steps reach the configured total.
class Achievements {
public:
    struct State {
        std::string id;
        bool unlocked = false;
        std::int64_t steps = 0;
    };

    Achievements(ConnectionPool& pool, std::map<std::string, std::int64_t> totals);

    State Unlock(const std::string& playerId, const std::string& id);
    State Increment(const std::string& playerId, const std::string& id, std::int64_t steps);
    // Every configured achievement, in id order, locked with no steps when never touched.
    std::vector<State> List(const std::string& playerId);

private:
    std::int64_t TotalOf(const std::string& id) const;

    ConnectionPool& pool;
    std::map<std::string, std::int64_t> totals;
};

}  // namespace server
