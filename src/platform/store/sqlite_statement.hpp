#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteConnection;

// One prepared statement on a SqliteConnection, bound by position (from 1) and stepped row by row.
// Failures throw SqliteDatabase::Failure, as the connection's do.
class SqliteStatement {
public:
    // What a column of the current row holds.
    enum class Kind { Integer, Real, Text, Blob, Null };

    // `reused` tells SQLite that the statement lives long and runs many times.
    SqliteStatement(SqliteConnection& connection, const char* sql, bool reused = false);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& Bind(int index, std::int64_t value);
    SqliteStatement& Bind(int index, const std::string& value);
    SqliteStatement& Bind(int index, const std::vector<std::uint8_t>& value);
    // Binds text without copying it: it must stay as it is until the statement has run.
    SqliteStatement& BindUncopied(int index, std::string_view value);

    // True while there is a row.
    bool Step();
    void Run();
    // Runs the statement to its end and makes it ready to be bound and run again, without throwing:
    // empty when it ran, else SQLite's reason.
    std::string RunAgain();

    std::int64_t Int(int column) const;
    bool IsNull(int column) const { return ColumnKind(column) == Kind::Null; }
    Kind ColumnKind(int column) const;
    std::string Text(int column) const;
    std::vector<std::uint8_t> Blob(int column) const;

private:
    SqliteStatement& Checked(int rc);

    sqlite3* db;
    const char* sql;
    sqlite3_stmt* stmt = nullptr;
};

}  // namespace platform
