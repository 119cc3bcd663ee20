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

Leaderboard::Leaderboard(ConnectionPool& pool, Limits limits) : pool(pool), limits(limits) {
    // One statement, so that a report costs one round trip and commits on its own: the player's row is
    // locked, the rise since their last report (since the account was made, for a first report) is
    // checked against what play allows, and only a plausible score is kept. `kept` is NULL when refused.
    pool.Prepare("score_report",
                 "WITH prior AS ("
                 " SELECT score, last_report_at FROM scores WHERE leaderboard = $1 AND player_id = $2::uuid FOR UPDATE),"
                 " since AS ("
                 " SELECT coalesce((SELECT score FROM prior), 0) AS best,"
                 " greatest(0, extract(epoch FROM now() - coalesce((SELECT last_report_at FROM prior),"
                 " (SELECT created_at FROM accounts WHERE player_id = $2::uuid))))::float8 AS seconds),"
                 " kept AS ("
                 " INSERT INTO scores AS old (leaderboard, player_id, score, reported_at, last_report_at)"
                 " SELECT $1, $2::uuid, $3, now(), now() FROM since WHERE $3 <= best OR ($3 - best) <= $4::float8 * seconds"
                 " ON CONFLICT (leaderboard, player_id) DO UPDATE SET"
                 " score = greatest(old.score, excluded.score),"
                 " reported_at = CASE WHEN excluded.score > old.score THEN excluded.reported_at ELSE old.reported_at END,"
                 " last_report_at = excluded.last_report_at"
                 " RETURNING score)"
                 " SELECT (SELECT score FROM kept), best, seconds FROM since");
    pool.Prepare("score_rank", std::string("SELECT count(*) + 1 FROM scores s WHERE ") + kAhead);
    pool.Prepare("score_top",
                 "SELECT s.player_id::text, a.display_name, s.score FROM scores s JOIN accounts a USING (player_id) "
                 "WHERE s.leaderboard = $1 ORDER BY s.score DESC, s.reported_at, s.player_id LIMIT $2");
    pool.Prepare("score_of", "SELECT score, reported_at::text FROM scores WHERE leaderboard = $1 AND player_id = $2::uuid");
    pool.Prepare("score_above",
                 std::string("SELECT s.player_id::text, a.display_name, s.score FROM scores s JOIN accounts a USING (player_id) "
                             "WHERE ") + kAhead + " ORDER BY s.score, s.reported_at DESC, s.player_id DESC LIMIT $5");
    pool.Prepare("score_from",
                 std::string("SELECT s.player_id::text, a.display_name, s.score FROM scores s JOIN accounts a USING (player_id) "
                             "WHERE ") + kBehindOrSame + " ORDER BY s.score DESC, s.reported_at, s.player_id LIMIT $5");
}

Leaderboard::Reported Leaderboard::Report(const std::string& leaderboard, const std::string& playerId, std::int64_t score) {
    if (score > limits.ceiling)
        throw ApiError(422, "score " + std::to_string(score) + " is above this leaderboard's ceiling of " + std::to_string(limits.ceiling));
    auto connection = pool.Acquire();
    pqxx::nontransaction tx(*connection);
    const pqxx::row row = tx.exec_prepared1("score_report", leaderboard, playerId, score, limits.pointsPerSecond);
    if (row[0].is_null()) {
        const std::int64_t best = row[1].as<std::int64_t>();
        const auto seconds = static_cast<long long>(std::floor(row[2].as<double>()));
        throw ApiError(422, "score " + std::to_string(score) + " rose by " + std::to_string(score - best) + " in " +
                                std::to_string(seconds) + " s, more than play allows");
    }
    return {row[0].as<std::int64_t>()};
}

std::vector<Leaderboard::Entry> Leaderboard::Top(const std::string& leaderboard, int limit) {
    auto connection = pool.Acquire();
    pqxx::nontransaction tx(*connection);
    return Entries(tx.exec_prepared("score_top", leaderboard, limit), 1);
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
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].rank = rank - static_cast<std::int64_t>(entries.size() - i);
    const std::vector<Entry> rest = Entries(tx.exec_prepared("score_from", leaderboard, score, reportedAt, playerId, span + 1), rank);
    entries.insert(entries.end(), rest.begin(), rest.end());
    tx.commit();
    return entries;
}

}  // namespace server
