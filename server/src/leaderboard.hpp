#pragma once

#include "connection_pool.hpp"
#include "score_writer.hpp"
#include "top_cache.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace server {

// Scores per leaderboard, one row per player keeping the best reported. The order is best first, the
// earlier report winning a tie (then the player id, so that every row has one place).
class Leaderboard {
public:
    struct Limits {
        std::int64_t ceiling = 0;
        double pointsPerSecond = 0;
        int writers = 1;  // threads committing reports in batches
        int topCacheMillis = 0;  // how long a top read may be served again; 0 reads the database each time
    };
    struct Entry {
        std::int64_t rank = 0;
        std::string playerId;
        std::string displayName;
        std::int64_t score = 0;
    };
    struct Reported {
        std::int64_t best = 0;
    };

    Leaderboard(ConnectionPool& pool, Limits limits);

    // Keeps the higher of the stored and the reported score, answering once it is committed. The rank is left to Around: counting the
    // rows ahead walks a share of the whole board, too much for every report. Refuses (ApiError 422) a score above the
    // ceiling, or one above the player's best by more than play could add since their last report (since
    // the account was made, for a first report).
    Reported Report(const std::string& leaderboard, const std::string& playerId, std::int64_t score);
    static constexpr int kTopRows = 100;
    // The first `limit` (1..kTopRows) rows.
    std::vector<Entry> Top(const std::string& leaderboard, int limit);
    // Up to `span` rows either side of the player's, theirs included; nothing when they have no score.
    std::vector<Entry> Around(const std::string& leaderboard, const std::string& playerId, int span);

private:
    ConnectionPool& pool;
    Limits limits;
    ScoreWriter writer;
    TopCache<Entry> topCache;
};

}  // namespace server
