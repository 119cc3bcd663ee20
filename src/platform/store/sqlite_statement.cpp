/*
 * Wraps one prepared statement from prepare to finalize. Values are bound first, then Step or Run
 * executes it, and the column readers look at the row Step last reached. Failures go through
 * SqliteConnection::Check with the SQL text as the message, except in RunAgain, which returns the
 * reason and also resets the statement for its next use.
 */
#include "platform/store/sqlite_statement.hpp"

#include "platform/store/sqlite_connection.hpp"

#include <sqlite3.h>

namespace platform {

// Keeps the raw handle and the `sql` pointer, not copies, so the text must outlive the statement;
// a string literal does.
SqliteStatement::SqliteStatement(SqliteConnection& connection, const char* sql, bool reused) : db(connection.db), sql(sql) {
    SqliteConnection::Check(db, sqlite3_prepare_v3(db, sql, -1, reused ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, nullptr), sql);
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt); }

SqliteStatement& SqliteStatement::Checked(int rc) {
    SqliteConnection::Check(db, rc, sql);
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) { return Checked(sqlite3_bind_int64(stmt, index, value)); }

SqliteStatement& SqliteStatement::Bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so `value` may be a temporary.
    return Checked(sqlite3_bind_text(stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
}

SqliteStatement& SqliteStatement::Bind(int index, const std::vector<std::uint8_t>& value) {
    // A zero-length blob must still be a blob, not NULL.
    static const std::uint8_t none = 0;
    return Checked(sqlite3_bind_blob(stmt, index, value.empty() ? &none : value.data(), static_cast<int>(value.size()),
                                     SQLITE_TRANSIENT));
}

SqliteStatement& SqliteStatement::BindUncopied(int index, std::string_view value) {
    return Checked(sqlite3_bind_text(stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_STATIC));
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(stmt);
    SqliteConnection::Check(db, rc, sql);
    return rc == SQLITE_ROW;
}

// Rows are discarded, and the statement is not reset afterwards.
void SqliteStatement::Run() {
    while (Step()) {
    }
}

std::string SqliteStatement::RunAgain() {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    // The reset repeats the error of the failed step, which `rc` already holds, so its result is
    // ignored. Clearing the bindings then drops pointers left by BindUncopied, whose text may be
    // gone before the next run.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? std::string() : std::string(sqlite3_errstr(rc));
}

std::int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(stmt, column); }

// Ask for the kind before calling Text or Blob on the same column, since reading may convert the
// value and leave its type undefined.
SqliteStatement::Kind SqliteStatement::ColumnKind(int column) const {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER: return Kind::Integer;
        case SQLITE_FLOAT: return Kind::Real;
        case SQLITE_TEXT: return Kind::Text;
        case SQLITE_BLOB: return Kind::Blob;
        default: return Kind::Null;
    }
}

std::string SqliteStatement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    // The byte count is taken after sqlite3_column_text, which may convert the value and change
    // its length. Using the count keeps embedded zero bytes.
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

std::vector<std::uint8_t> SqliteStatement::Blob(int column) const {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, column));
    // SQLite gives a null pointer for a zero-length blob as well as for NULL, so both come back
    // empty; IsNull tells them apart.
    return data ? std::vector<std::uint8_t>(data, data + sqlite3_column_bytes(stmt, column)) : std::vector<std::uint8_t>();
}

}  // namespace platform
