/*
 * Owns one SQLite handle and turns failing result codes into exceptions. Exec, the queries and
 * Transaction go through the static Check, which reads the handle's latest error, so it has to run
 * before another call on that handle replaces it. Ownership moves with the object, and a closed or
 * moved-from connection holds null.
 */
#include "platform/store/sqlite_connection.hpp"

#include "platform/store/sqlite_database.hpp"

#include <sqlite3.h>

#include <cstring>
#include <utility>

namespace platform {

SqliteConnection SqliteConnection::InMemory() {
    sqlite3* memory = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Wrapped before the check, because a failed open can still hand back a handle that has to be
    // closed when Check throws.
    SqliteConnection connection(memory);
    connection.Check(rc, "cannot open a database in memory");
    return connection;
}

SqliteConnection::SqliteConnection(SqliteConnection&& other) noexcept : db(std::exchange(other.db, nullptr)) {}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other) noexcept {
    if (this != &other) {
        Close();
        db = std::exchange(other.db, nullptr);
    }
    return *this;
}

SqliteConnection::~SqliteConnection() { Close(); }

void SqliteConnection::Close() {
    // sqlite3_close_v2 accepts a connection with unfinalized statements and frees it after the
    // last of them is finalized.
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

void SqliteConnection::Check(sqlite3* db, int rc, const std::string& what) {
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return;
    const std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    std::string message = what + ": " + reason;
    // A full disk shows as an I/O error when the shared-memory index cannot grow; errno tells.
    if (const int error = db ? sqlite3_system_errno(db) : 0) message += " (" + std::string(std::strerror(error)) + ")";
    throw SqliteDatabase::Failure(db ? sqlite3_extended_errcode(db) : rc, message, reason);
}

void SqliteConnection::Exec(const std::string& sql) { Check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), sql); }

long long SqliteConnection::QueryInt(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    Check(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), sql);
    const int rc = sqlite3_step(stmt);
    const long long value = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    // Finalized before Check, which would leak the statement if it threw first.
    sqlite3_finalize(stmt);
    Check(rc, sql);
    return value;
}

std::string SqliteConnection::QueryText(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    Check(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), sql);
    const int rc = sqlite3_step(stmt);
    std::string value;
    // The text belongs to the statement, so it is copied before the finalize; an SQL NULL leaves
    // the value empty.
    if (rc == SQLITE_ROW)
        if (const auto* text = sqlite3_column_text(stmt, 0)) value = reinterpret_cast<const char*>(text);
    sqlite3_finalize(stmt);
    Check(rc, sql);
    return value;
}

bool SqliteConnection::IsReadOnly() const { return sqlite3_db_readonly(db, "main") == 1; }

void SqliteConnection::Transaction(const std::function<void()>& body) {
    // Outside the try: when the write lock cannot be had, body never runs and there is nothing to
    // roll back. BEGIN does not nest, so a call inside an open transaction throws here.
    Exec("BEGIN IMMEDIATE");
    try {
        body();
        Exec("COMMIT");
    } catch (...) {
        // Bypasses Exec so that a failing rollback cannot replace the exception being rethrown.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

SqliteConnection SqliteConnection::CopyInMemory() const {
    SqliteConnection copy = InMemory();
    sqlite3_backup* backup = sqlite3_backup_init(copy.db, "main", db, "main");
    if (!backup) copy.Check(sqlite3_errcode(copy.db), "cannot copy into memory");
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    // Finish does not report a busy or locked step, so the step's own code is used unless it is
    // SQLITE_DONE. The null handle makes Check word the reason from the code alone.
    Check(nullptr, stepped == SQLITE_DONE ? finished : stepped, "cannot copy into memory");
    return copy;
}

}  // namespace platform
