#include "score_writer.hpp"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

namespace server {

namespace {

// A PostgreSQL array literal of these texts, each quoted, for a parameter of an array type.
std::string ArrayText(const std::vector<std::string>& items) {
    std::string text = "{";
    for (const std::string& item : items) {
        if (text.size() > 1) text += ',';
        text += '"';
        for (const char c : item) {
            if (c == '"' || c == '\\') text += '\\';
            text += c;
        }
        text += '"';
    }
    return text + "}";
}

}  // namespace

ScoreWriter::ScoreWriter(ConnectionPool& pool, double pointsPerSecond, int writers)
    : pool(pool), pointsPerSecond(pointsPerSecond) {
    // One statement a batch, one round trip: the players' rows are locked in the writers' common order,
    // each report's rise since the player's last report (since the account was made, for a first
    // report) is checked against what play allows, and only plausible scores are kept. A batch holds a
    // player at most once. The answer has a row a report, by its place in the arrays; `kept` is NULL for
    // a refused score.
    pool.Prepare("score_report_batch",
                 "WITH input AS MATERIALIZED ("
                 " SELECT * FROM unnest($1::text[], $2::uuid[], $3::bigint[]) WITH ORDINALITY AS r(leaderboard, player_id, score, n)),"
                 " prior AS MATERIALIZED ("
                 " SELECT s.leaderboard, s.player_id, s.score, s.last_report_at FROM scores s"
                 " JOIN input i ON s.leaderboard = i.leaderboard AND s.player_id = i.player_id"
                 " ORDER BY s.leaderboard, s.player_id FOR UPDATE OF s),"
                 " judged AS MATERIALIZED ("
                 " SELECT i.n, i.leaderboard, i.player_id, i.score, coalesce(p.score, 0) AS best,"
                 " greatest(0, extract(epoch FROM now() - coalesce(p.last_report_at, a.created_at)))::float8 AS seconds"
                 " FROM input i LEFT JOIN prior p ON p.leaderboard = i.leaderboard AND p.player_id = i.player_id"
                 " JOIN accounts a ON a.player_id = i.player_id),"
                 " kept AS ("
                 " INSERT INTO scores AS old (leaderboard, player_id, score, reported_at, last_report_at)"
                 " SELECT leaderboard, player_id, score, now(), now() FROM judged"
                 " WHERE score <= best OR (score - best) <= $4::float8 * seconds"
                 " ORDER BY leaderboard, player_id"
                 " ON CONFLICT (leaderboard, player_id) DO UPDATE SET"
                 " score = greatest(old.score, excluded.score),"
                 " reported_at = CASE WHEN excluded.score > old.score THEN excluded.reported_at ELSE old.reported_at END,"
                 " last_report_at = excluded.last_report_at"
                 " RETURNING leaderboard, player_id, score)"
                 " SELECT j.n, k.score, j.best, j.seconds FROM judged j"
                 " LEFT JOIN kept k ON k.leaderboard = j.leaderboard AND k.player_id = j.player_id");
    for (int i = 0; i < std::max(1, writers); ++i) this->writers.emplace_back([this] { Write(); });
}

ScoreWriter::~ScoreWriter() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    waiting.notify_all();
    for (std::thread& writer : writers) writer.join();
}

ScoreWriter::Outcome ScoreWriter::Report(const std::string& leaderboard, const std::string& playerId, std::int64_t score) {
    Pending report{leaderboard, playerId, score, {}};
    std::future<Outcome> outcome = report.done.get_future();
    {
        std::lock_guard lock(mutex);
        queue.push_back(&report);
    }
    waiting.notify_one();
    return outcome.get();
}

std::size_t ScoreWriter::Waiting() {
    std::lock_guard lock(mutex);
    return queue.size();
}

void ScoreWriter::Write() {
    for (;;) {
        const std::vector<Pending*> batch = TakeBatch();
        if (batch.empty()) return;
        Commit(batch);
    }
}

std::vector<ScoreWriter::Pending*> ScoreWriter::TakeBatch() {
    std::unique_lock lock(mutex);
    waiting.wait(lock, [this] { return stopping || !queue.empty(); });
    // Stopping still drains the queue: every waiting request gets its answer. A player's second report
    // waits for the next batch, since one statement cannot update a row twice.
    std::vector<Pending*> batch;
    std::set<std::pair<std::string, std::string>> players;
    for (auto it = queue.begin(); it != queue.end() && batch.size() < kMaxBatch;) {
        if (players.emplace((*it)->leaderboard, (*it)->playerId).second) {
            batch.push_back(*it);
            it = queue.erase(it);
        } else {
            ++it;
        }
    }
    if (!queue.empty()) waiting.notify_one();  // another writer can start on the rest now
    return batch;
}

std::vector<ScoreWriter::Outcome> ScoreWriter::Run(pqxx::work& tx, const std::vector<Pending*>& batch) {
    std::vector<std::string> leaderboards, players, scores;
    for (const Pending* report : batch) {
        leaderboards.push_back(report->leaderboard);
        players.push_back(report->playerId);
        scores.push_back(std::to_string(report->score));
    }
    const pqxx::result rows = tx.exec_prepared("score_report_batch", ArrayText(leaderboards), ArrayText(players),
                                               ArrayText(scores), pointsPerSecond);
    if (rows.size() != batch.size()) throw std::runtime_error("a score report's player has no account");
    std::vector<Outcome> outcomes(batch.size());
    for (const pqxx::row& row : rows) {
        Outcome& outcome = outcomes.at(row[0].as<std::size_t>() - 1);
        outcome.best = row[2].as<std::int64_t>();
        outcome.seconds = row[3].as<double>();
        if (!row[1].is_null()) outcome.kept = row[1].as<std::int64_t>();
    }
    return outcomes;
}

void ScoreWriter::Commit(const std::vector<Pending*>& batch) {
    std::vector<Outcome> outcomes;
    try {
        auto connection = pool.Acquire();
        pqxx::work tx(*connection);
        outcomes = Run(tx, batch);
        tx.commit();
    } catch (...) {
        if (batch.size() > 1) {
            // One report's failure would fail the others: each goes again alone, for its own answer.
            for (Pending* report : batch) Commit({report});
            return;
        }
        batch.front()->done.set_exception(std::current_exception());
        return;
    }
    for (std::size_t i = 0; i < batch.size(); ++i) batch[i]->done.set_value(outcomes[i]);
}

}  // namespace server
