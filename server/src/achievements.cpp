#include "achievements.hpp"

#include "api_error.hpp"

namespace server {

Achievements::Achievements(ConnectionPool& pool, std::map<std::string, std::int64_t> totals)
    : pool(pool), totals(std::move(totals)) {
    pool.Prepare("achievement_unlock",
                 "INSERT INTO achievements AS old (player_id, achievement_id, unlocked, steps) VALUES ($1::uuid, $2, true, 0) "
                 "ON CONFLICT (player_id, achievement_id) DO UPDATE SET unlocked = true RETURNING unlocked, steps");
    pool.Prepare("achievement_increment",
                 "INSERT INTO achievements AS old (player_id, achievement_id, unlocked, steps) VALUES ($1::uuid, $2, $3::bigint >= $4::bigint, $3) "
                 "ON CONFLICT (player_id, achievement_id) DO UPDATE SET steps = old.steps + excluded.steps, "
                 "unlocked = old.unlocked OR old.steps + excluded.steps >= $4::bigint RETURNING unlocked, steps");
    pool.Prepare("achievement_list", "SELECT achievement_id, unlocked, steps FROM achievements WHERE player_id = $1::uuid");
}

std::int64_t Achievements::TotalOf(const std::string& id) const {
    const auto found = totals.find(id);
    if (found == totals.end()) throw ApiError(404, "no achievement " + id + " on this server");
    return found->second;
}

Achievements::State Achievements::Unlock(const std::string& playerId, const std::string& id) {
    TotalOf(id);
    auto connection = pool.Acquire();
    pqxx::work tx(*connection);
    const pqxx::row row = tx.exec_prepared1("achievement_unlock", playerId, id);
    tx.commit();
    return {id, row[0].as<bool>(), row[1].as<std::int64_t>()};
}

Achievements::State Achievements::Increment(const std::string& playerId, const std::string& id, std::int64_t steps) {
    const std::int64_t total = TotalOf(id);
    auto connection = pool.Acquire();
    pqxx::work tx(*connection);
    const pqxx::row row = tx.exec_prepared1("achievement_increment", playerId, id, steps, total);
    tx.commit();
    return {id, row[0].as<bool>(), row[1].as<std::int64_t>()};
}

std::vector<Achievements::State> Achievements::List(const std::string& playerId) {
    std::map<std::string, State> states;
    for (const auto& [id, total] : totals) states[id] = {id, false, 0};
    auto connection = pool.Acquire();
    pqxx::nontransaction tx(*connection);
    for (const pqxx::row& row : tx.exec_prepared("achievement_list", playerId)) {
        const auto known = states.find(row[0].as<std::string>());
        // Progress on an achievement since dropped from the configuration is kept but not shown.
        if (known != states.end()) known->second = {known->first, row[1].as<bool>(), row[2].as<std::int64_t>()};
    }
    std::vector<State> list;
    for (auto& [id, state] : states) list.push_back(state);
    return list;
}

}  // namespace server
