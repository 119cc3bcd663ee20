/*
 * Reports go through the score writer and refresh the cached top rows, while reads come from that
 * cache or from statements prepared on the pool. The constructor prepares the statements before a
 * read can name them. Both row predicates and the sort orders use the same key: score descending,
 * then report time, then player id. Changing that key in one place but not the others would make
 * ranks disagree with the rows listed.
 */
#include "leaderboard.hpp"

#include "api_error.hpp"

#include <algorithm>
#include <cmath>

namespace server {

namespace {

// Rows ahead of the score $2 reached at $3 by player $4, in the leaderboard's order. The first
// comparison lets the planner walk the ranking index from the top.
constexpr const char* kAhead =
    "s.leaderboard = $1 AND s.score >= $2 AND (s.score > $2 OR (s.score = $2 AND"
    " (s.reported_at < $3::timestamptz OR (s.reported_at = $3::timestamptz AND s.player_id < $4::uuid))))";
// The complement of kAhead within a board. Its >= on the player id lets the player's own row in,
// so a list built from it starts with that player.
constexpr const char* kBehindOrSame =
    "s.leaderboard = $1 AND s.score <= $2 AND (s.score < $2 OR (s.score = $2 AND"
    " (s.reported_at > $3::timestamptz OR (s.reported_at = $3::timestamptz AND s.player_id >= $4::uuid))))";

std::vector<Leaderboard::Entry> Entries(const pqxx::result& rows, std::int64_t firstRank) {
    std::vector<Leaderboard::Entry> entries;
    for (const pqxx::row& row : rows)
        entries.push_back({firstRank++, row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<std::int64_t>()});
    return entries;
}

using ReadOnly = pqxx::transaction<pqxx::isolation_level::repeatable_read, pqxx::readwrite_policy::read_only>;

}  // namespace

Leaderboard::Leaderboard(ConnectionPool& pool, Limits limits)
    : pool(pool),
      limits(limits),
      writer(pool, limits.pointsPerSecond, limits.writers),
      topCache(kTopRows, std::chrono::milliseconds(limits.topCacheMillis)) {
    pool.Prepare("score_rank", std::string("SELECT count(*) + 1 FROM scores s WHERE ") + kAhead);
    pool.Prepare("score_top",
                 "SELECT s.player_id::text, a.display_name, s.score FROM scores s JOIN accounts a USING (player_id) "
                 "WHERE s.leaderboard = $1 ORDER BY s.score DESC, s.reported_at, s.player_id LIMIT $2");
    // The time is read as text and later cast back to timestamptz, which keeps its microseconds,
    // so the equality test in the tie-break still matches.
    pool.Prepare("score_of", "SELECT score, reported_at::text FROM scores WHERE leaderboard = $1 AND player_id = $2::uuid");
    // Sorted worst first, the reverse of the board, so that LIMIT keeps the rows closest to the
    // player rather than the top of the board.
    pool.Prepare("score_above",
                 std::string("SELECT s.player_id::text, a.display_name, s.score FROM scores s JOIN accounts a USING (player_id) "
                             "WHERE ") + kAhead + " ORDER BY s.score, s.reported_at DESC, s.player_id DESC LIMIT $5");
    pool.Prepare("score_from",
                 std::string("SELECT s.player_id::text, a.display_name, s.score FROM scores s JOIN accounts a USING (player_id) "
                             "WHERE ") + kBehindOrSame + " ORDER BY s.score DESC, s.reported_at, s.player_id LIMIT $5");
}

Leaderboard::Reported Leaderboard::Report(const std::string& leaderboard, const std::string& playerId, std::int64_t score) {
    // A score equal to the ceiling passes.
    if (score > limits.ceiling)
        throw ApiError(422, "score " + std::to_string(score) + " is above this leaderboard's ceiling of " + std::to_string(limits.ceiling));
    const ScoreWriter::Outcome outcome = writer.Report(leaderboard, playerId, score);
    if (!outcome.kept) {
        const auto seconds = static_cast<long long>(std::floor(outcome.seconds));
        throw ApiError(422, "score " + std::to_string(score) + " rose by " + std::to_string(score - outcome.best) + " in " +
                                std::to_string(seconds) + " s, more than play allows");
    }
    // Reached only for a kept report, so a refused score never touches the cached rows.
    topCache.Reported(leaderboard, *outcome.kept);
    return {*outcome.kept};
}

std::vector<Leaderboard::Entry> Leaderboard::Top(const std::string& leaderboard, int limit) {
    std::uint64_t generation = 0;
    std::optional<std::vector<Entry>> entries = topCache.Find(leaderboard, generation);
    if (!entries) {
        auto connection = pool.Acquire();
        pqxx::nontransaction tx(*connection);
        // Reads kTopRows whatever the limit, so the rows kept in the cache can answer a later call
        // with a larger limit.
        entries = Entries(tx.exec_prepared("score_top", leaderboard, kTopRows), 1);
        topCache.Keep(leaderboard, generation, *entries);
    }
    // The limit is raised to at least 0 before the cast, since a negative int would turn into a
    // huge size and return every row.
    entries->resize(std::min(entries->size(), static_cast<std::size_t>(std::max(limit, 0))));
    return *entries;
}

std::vector<Leaderboard::Entry> Leaderboard::Around(const std::string& leaderboard, const std::string& playerId, int span) {
    auto connection = pool.Acquire();
    ReadOnly tx(*connection);  // one snapshot for the rank and both sides of it
    const pqxx::result own = tx.exec_prepared("score_of", leaderboard, playerId);
    if (own.empty()) return {};
    const std::int64_t score = own[0][0].as<std::int64_t>();
    const std::string reportedAt = own[0][1].as<std::string>();
    const std::int64_t rank = tx.exec_prepared1("score_rank", leaderboard, score, reportedAt, playerId)[0].as<std::int64_t>();
    pqxx::result above = tx.exec_prepared("score_above", leaderboard, score, reportedAt, playerId, span);
    std::vector<Entry> entries = Entries(above, 0);
    std::reverse(entries.begin(), entries.end());
    // The nearest row above is one rank better than the player. With rank 10 and two rows above,
    // they get 10 - 2 = 8 and 10 - 1 = 9.
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].rank = rank - static_cast<std::int64_t>(entries.size() - i);
    // One row more than span because the first is the player's own, which takes the rank itself;
    // those after it count on from there.
    const std::vector<Entry> rest = Entries(tx.exec_prepared("score_from", leaderboard, score, reportedAt, playerId, span + 1), rank);
    entries.insert(entries.end(), rest.begin(), rest.end());
    tx.commit();
    return entries;
}

}  // namespace server
