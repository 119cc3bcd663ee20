/*
 * Stores saved games in PostgreSQL as version rows, plus one row per game with its head and first
 * pending version. The constructor prepares the statements that the other methods run by name on a
 * pooled connection. Open and Commit lock the game's row before they read its head, so changes to
 * one game happen one after another. Commit only records a conflict; Open settles it, and an
 * exception before tx.commit() rolls the whole step back.
 */
#include "saved_games.hpp"

#include "api_error.hpp"
#include "protocol/conflict_settlement.hpp"

#include <vector>

namespace server {

namespace {

// bytea in PostgreSQL's text form: "\x" and two hex digits a byte.
std::string ByteaText(const std::vector<std::uint8_t>& data) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text = "\\x";
    text.reserve(2 + data.size() * 2);
    for (const std::uint8_t b : data) {
        // The high four bits go first: 0xa7 becomes "a7".
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

std::vector<std::uint8_t> BytesOf(const pqxx::field& field) {
    const pqxx::binarystring binary(field);
    return {binary.data(), binary.data() + binary.size()};
}

// Every version of the conflict, in the order the settling rule takes them: the head, then each one
// committed beside it since `firstPending`, oldest first.
std::vector<protocol::ConflictingVersion> Candidates(pqxx::work& tx, const std::string& playerId, const std::string& name,
                                                     std::int64_t head, std::int64_t firstPending) {
    std::vector<protocol::ConflictingVersion> stored;
    // The columns fill ConflictingVersion by position: version, base, played milliseconds and save
    // time in microseconds. The statement has no ORDER BY, so the order promised above has to come
    // from ConflictOf.
    for (const pqxx::row& row : tx.exec_prepared("saved_game_candidates", playerId, name, head, firstPending))
        stored.push_back({row[0].as<std::int64_t>(), row[1].as<std::int64_t>(), row[2].as<std::int64_t>(), row[3].as<std::int64_t>()});
    return protocol::ConflictOf(stored, head, firstPending);
}

}  // namespace

SavedGames::SavedGames(ConnectionPool& pool) : pool(pool) {
    pool.Prepare("saved_game_create",
                 "INSERT INTO saved_games (player_id, name, head, pending) VALUES ($1::uuid, $2, 0, NULL) ON CONFLICT DO NOTHING");
    pool.Prepare("saved_game_lock", "SELECT head, pending FROM saved_games WHERE player_id = $1::uuid AND name = $2 FOR UPDATE");
    pool.Prepare("saved_game_settle", "UPDATE saved_games SET head = $3, pending = NULL WHERE player_id = $1::uuid AND name = $2");
    // Leaves `pending` alone, so a commit on the head's line does not drop a conflict that is
    // still open.
    pool.Prepare("saved_game_move_head", "UPDATE saved_games SET head = $3 WHERE player_id = $1::uuid AND name = $2");
    // `pending` keeps the first version of a conflict: every later one off the head's line joins it.
    pool.Prepare("saved_game_set_pending",
                 "UPDATE saved_games SET pending = coalesce(pending, $3) WHERE player_id = $1::uuid AND name = $2");
    // The range can also take in former heads. If version 4 goes pending beside head 3, and
    // commits from 3 and then from 5 make 5 and 6 the head in turn, this returns 4, 5 and 6.
    pool.Prepare("saved_game_candidates",
                 "SELECT version, base, played_millis, (extract(epoch FROM saved_at) * 1000000)::bigint "
                 "FROM saved_game_versions WHERE player_id = $1::uuid AND name = $2 AND (version = $3 OR version >= $4)");
    // now() would give the transaction's start; clock_timestamp() gives the moment of the insert,
    // so a commit that waited for the row lock is not stamped as if it had been saved before the
    // wait.
    pool.Prepare("saved_game_version_insert",
                 "INSERT INTO saved_game_versions (player_id, name, version, base, description, data, played_millis, saved_at) "
                 "VALUES ($1::uuid, $2, $3, $4, $5, $6::bytea, $7, clock_timestamp())");
    pool.Prepare("saved_game_next_version",
                 "SELECT max(version) + 1 FROM saved_game_versions WHERE player_id = $1::uuid AND name = $2");
    pool.Prepare("saved_game_read",
                 "SELECT description, data FROM saved_game_versions WHERE player_id = $1::uuid AND name = $2 AND version = $3");
}

SavedGames::Handle SavedGames::Open(const std::string& playerId, const std::string& name, ConflictStrategy strategy) {
    auto connection = pool.Acquire();
    pqxx::work tx(*connection);
    // One affected row means this call created the game; with ON CONFLICT DO NOTHING an existing
    // game gives 0. Head 0 and its version row are committed together, so no other connection sees
    // a game without a version to read.
    if (tx.exec_prepared("saved_game_create", playerId, name).affected_rows() == 1) {
        tx.exec_prepared("saved_game_version_insert", playerId, name, 0, 0, "", ByteaText({}), 0);
        tx.commit();
        return {name, 0, "", false};
    }
    const pqxx::row game = tx.exec_prepared1("saved_game_lock", playerId, name);
    std::int64_t head = game[0].as<std::int64_t>();
    const bool conflict = !game[1].is_null();
    const std::optional<std::int64_t> settled =
        conflict ? protocol::SettleConflict(strategy, Candidates(tx, playerId, name, head, game[1].as<std::int64_t>()))
                 : std::nullopt;
    // No value means there was no conflict or the strategy left it open. In the second case
    // `pending` stays set for a later open, and the caller gets the current head.
    if (settled) {
        head = *settled;
        tx.exec_prepared("saved_game_settle", playerId, name, head);
    }
    const pqxx::row version = tx.exec_prepared1("saved_game_read", playerId, name, head);
    tx.commit();
    return {name, head, version[0].as<std::string>(), false};
}

SavedGames::Version SavedGames::Read(const std::string& playerId, const std::string& name, std::int64_t version) {
    auto connection = pool.Acquire();
    // One SELECT needs no transaction of its own, and no statement here changes a version row once
    // it is inserted, so no lock is taken either.
    pqxx::nontransaction tx(*connection);
    const pqxx::result found = tx.exec_prepared("saved_game_read", playerId, name, version);
    if (found.empty()) throw ApiError(404, "no version " + std::to_string(version) + " of saved game " + name);
    return {version, found[0][0].as<std::string>(), BytesOf(found[0][1])};
}

SavedGames::Handle SavedGames::Commit(const std::string& playerId, const std::string& name, std::int64_t openedVersion,
                                      const std::string& description, const std::vector<std::uint8_t>& data,
                                      std::int64_t playedMillis) {
    auto connection = pool.Acquire();
    pqxx::work tx(*connection);
    const pqxx::result game = tx.exec_prepared("saved_game_lock", playerId, name);
    if (game.empty()) throw ApiError(404, "no saved game " + name + ": open it before committing");
    // The opened version is stored as the new row's base, so it has to exist.
    if (tx.exec_prepared("saved_game_read", playerId, name, openedVersion).empty())
        throw ApiError(404, "saved game " + name + " has no version " + std::to_string(openedVersion));
    const std::int64_t head = game[0][0].as<std::int64_t>();
    // The row lock taken above keeps this number unique: without it two commits could read the
    // same maximum. Open inserts version 0, so the maximum is not NULL.
    const std::int64_t version = tx.exec_prepared1("saved_game_next_version", playerId, name)[0].as<std::int64_t>();
    tx.exec_prepared("saved_game_version_insert", playerId, name, version, openedVersion, description, ByteaText(data), playedMillis);
    // Say two devices open head 7. The first commit becomes version 8 and moves the head; the
    // second becomes 9, finds 7 != 8 and is kept as pending while the head stays at 8.
    const bool conflict = openedVersion != head;
    tx.exec_prepared(conflict ? "saved_game_set_pending" : "saved_game_move_head", playerId, name, version);
    tx.commit();
    return {name, version, description, conflict};
}

}  // namespace server
