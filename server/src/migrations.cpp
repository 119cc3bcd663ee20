/*
 * Each migration gets its own transaction, so when one throws, those before it stay committed and
 * the next start resumes at the failed one.
 */
#include "migrations.hpp"

namespace server {

namespace {

// Any fixed number: the key of the advisory lock that orders servers migrating the same database.
constexpr long long kMigrationLock = 0x5377657276650001;

}  // namespace

std::vector<int> Migrations::Apply(pqxx::connection& connection, const std::vector<Migration>& migrations) {
    std::vector<int> applied;
    for (const Migration& migration : migrations) {
        pqxx::work tx(connection);
        tx.exec_params("SELECT pg_advisory_xact_lock($1)", kMigrationLock);
        tx.exec("CREATE TABLE IF NOT EXISTS schema_migrations ("
                " version integer PRIMARY KEY, name text NOT NULL, applied_at timestamptz NOT NULL DEFAULT now())");
        const pqxx::result done = tx.exec_params("SELECT 1 FROM schema_migrations WHERE version = $1", migration.version);
        // The check comes after the lock, so it sees what another server has just committed.
        // Leaving without a commit rolls back, which also releases the lock for this round.
        if (!done.empty()) continue;
        tx.exec(migration.sql);
        tx.exec_params("INSERT INTO schema_migrations (version, name) VALUES ($1, $2)", migration.version, migration.name);
        tx.commit();
        applied.push_back(migration.version);
    }
    return applied;
}

}  // namespace server
