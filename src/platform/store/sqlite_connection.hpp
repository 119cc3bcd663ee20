#pragma once

#include <functional>
#include <string>

struct sqlite3;

namespace platform {

// One open SQLite connection as the store's owners see it: one-shot SQL, queries of one value,
// transactions and a copy in memory; SqliteStatement prepares statements on it. SQLite's own handle
// stays inside the store, so that no owner above it talks to the library directly. Every failed call
// throws SqliteDatabase::Failure.
class SqliteConnection {
public:
    // A new, empty database in memory.
    static SqliteConnection InMemory();

    SqliteConnection(SqliteConnection&& other) noexcept;
    SqliteConnection& operator=(SqliteConnection&& other) noexcept;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    ~SqliteConnection();

    void Exec(const std::string& sql);
    // The value of a one-row, one-column query; 0 or the empty text when it gives no row.
    long long QueryInt(const std::string& sql);
    std::string QueryText(const std::string& sql);
    // True when SQLite opened the file without write access.
    bool IsReadOnly() const;
    // Runs `body` between BEGIN IMMEDIATE and COMMIT; when anything throws, rolls back and rethrows.
    void Transaction(const std::function<void()>& body);
    // The whole database copied into a new one in memory.
    SqliteConnection CopyInMemory() const;

private:
    friend class SqliteDatabase;
    friend class SqliteStatement;

    // Takes ownership of `db`, which may be null after a failed open (Check still reads its message).
    explicit SqliteConnection(sqlite3* db) : db(db) {}
    // Throws Failure unless rc is SQLITE_OK, SQLITE_ROW or SQLITE_DONE.
    static void Check(sqlite3* db, int rc, const std::string& what);
    void Check(int rc, const std::string& what) const { Check(db, rc, what); }
    void Close();

    sqlite3* db = nullptr;
};

}  // namespace platform
