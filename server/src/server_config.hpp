#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace server {

// Everything the server is told at start: defaults, then a JSON file (--config), then flags. The database
// URL comes only from the environment or a file, so that a password never sits in a command line or code.
struct ServerConfig {
    static constexpr const char* kDatabaseUrlVariable = "SWERVE_DATABASE_URL";

    std::string listenAddress = "127.0.0.1";
    int port = 8080;  // 0 picks a free port; the log says which
    std::string databaseUrl;
    int threads = 8;  // request threads, each with its own database connection
    // Threads that commit score reports in batches, each with a connection of its own in the pool.
    int scoreWriters = 4;
    // Scores above this are refused, as are rises faster than pointsPerSecond since the last report.
    std::int64_t scoreCeiling = 10'000'000;
    double pointsPerSecond = 100.0;
    // Per token (and per address for the calls without one): a bucket of `rateBurst` requests refilled
    // at `ratePerSecond`.
    double ratePerSecond = 10.0;
    double rateBurst = 40.0;
    int transferCodeSeconds = 600;
    std::string defaultLeaderboard = "leaderboard_best_score";
    int pagePollMillis = 5000;
    // The browser build's folder, served at /play/ beside the leaderboard page; empty serves none.
    std::string playDir;
    // How long a top read is served again from memory; a report that could enter the top drops it.
    int topCacheMillis = 1000;
    // The achievements the game has and the steps that unlock each (1 for those unlocked at once).
    std::map<std::string, std::int64_t> achievements;

    // Reads flags (and the file and environment they point to). Returns the problem when there is one.
    static std::optional<std::string> Parse(const std::vector<std::string>& args, ServerConfig& config);
    static std::string Usage();
    // Database connections to pool: one a request thread and one a score writer.
    int Connections() const { return threads + scoreWriters; }
};

}  // namespace server
