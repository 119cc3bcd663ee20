#pragma once

#include "connection_pool.hpp"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace server {

// Writes score reports in batches: each writer thread takes the reports waiting, runs them as one
// statement and answers them all after its one commit. A commit waits for its WAL to reach the disk,
// so one commit for many reports is what lets reports outrun the disk's flushes; no report is
// answered before it is committed. Writers take the rows of a batch in one order (leaderboard, then
// player), so that two batches do not wait on each other's locks in a cycle; should one fail all the same, its
// reports go again one by one.
class ScoreWriter {
public:
    struct Outcome {
        std::optional<std::int64_t> kept;  // the best now stored; empty when the score was refused
        std::int64_t best = 0;             // the best before this report
        double seconds = 0;                // since the player's last report (or the account's creation)
    };

    ScoreWriter(ConnectionPool& pool, double pointsPerSecond, int writers);
    ~ScoreWriter();
    ScoreWriter(const ScoreWriter&) = delete;
    ScoreWriter& operator=(const ScoreWriter&) = delete;

    // Blocks until the report is committed (or refused); rethrows a database error.
    Outcome Report(const std::string& leaderboard, const std::string& playerId, std::int64_t score);
    // Reports waiting for a writer.
    std::size_t Waiting();

private:
    struct Pending {
        std::string leaderboard;
        std::string playerId;
        std::int64_t score = 0;
        std::promise<Outcome> done;
    };
    static constexpr std::size_t kMaxBatch = 256;

    void Write();
    std::vector<Pending*> TakeBatch();
    void Commit(const std::vector<Pending*>& batch);
    std::vector<Outcome> Run(pqxx::work& tx, const std::vector<Pending*>& batch);

    ConnectionPool& pool;
    const double pointsPerSecond;
    std::mutex mutex;
    std::condition_variable waiting;
    std::deque<Pending*> queue;
    bool stopping = false;
    std::vector<std::thread> writers;
};

}  // namespace server
