#pragma once

#include "platform/store/sqlite_connection.hpp"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// A SQLite file that the platform keeps for the player (the preference store, the local game
// services' own file), opened by rules that never throw away a sound file:
//
// - Damaged: SQLite reports the file as not a database (SQLITE_NOTADB) or malformed (SQLITE_CORRUPT,
//   or rows from PRAGMA quick_check), it is some other program's database, or the owner's loader
//   throws Damaged. Only then is the file moved aside, to "<file>.corrupt" (".corrupt1", ... when that
//   name is taken) together with its write-ahead log, and a fresh file is made in its place. One log
//   line says so.
// - Unavailable: anything else, such as a read-only file or folder, another process holding the file
//   beyond the busy timeout, a full disk, an I/O error, or a file of another schema version. Nothing
//   on disk is renamed or written: the content is read through a read-only connection where it can
//   be, and the database is then not Writable(). One log line names the file and says that changes
//   will not be kept; the owner keeps them in memory for the rest of the run.
//
// The schema is made inside one write transaction that first looks at what the file holds, and its
// statements are idempotent ("CREATE TABLE IF NOT EXISTS ..."), so two processes opening a fresh file at
// the same moment both end with the same schema and neither calls the other's file damaged. The
// file uses a write-ahead log when it is writable; reading it needs no write access.
//
// Every owner of such a file opens it this way, for example the local game services:
//
//   SqliteDatabase::Options options;
//   options.file = dataFolder.File("services.db");
//   options.owner = "LocalGameServices";   // starts the log lines
//   options.applicationId = 0x...;         // marks the owner's files; another program's database is damaged
//   options.schemaVersion = 1;
//   options.schema = {"CREATE TABLE IF NOT EXISTS saves (name TEXT PRIMARY KEY, data BLOB) WITHOUT ROWID"};
//   SqliteDatabase database(options, [&](SqliteConnection& db) { ...read every row into memory... });
//   if (database.Writable()) ...write through *database.Connection()...; else keep changes in memory.
//
// The loader runs once on whichever connection could be opened, so it must only read. A failed SQLite
// call throws Failure by itself; it reports rows that make no sense by throwing
// Damaged, and it fills the owner's memory only once it has read everything, since a loader that
// throws may be run again on a fresh, empty file.
class SqliteDatabase {
public:
    struct Options {
        std::filesystem::path file;
        std::string owner;                // names the owner in log lines: "<owner>: <file> ..."
        int applicationId = 0;            // PRAGMA application_id of the owner's files, not 0
        int schemaVersion = 1;            // PRAGMA user_version; a file of another version is unavailable
        std::vector<std::string> schema;  // idempotent statements that make the tables
        int busyTimeoutMs = 2000;         // how long to wait for another process's lock
    };
    using Loader = std::function<void(SqliteConnection&)>;
    // Called with a file's path once it is open for writing, just before its schema is set up.
    using SchemaHook = std::function<void(const std::filesystem::path& file)>;

    // A SQLite call that failed, with its result code and SQLite's own words for it.
    struct Failure : std::runtime_error {
        Failure(int code, const std::string& what, std::string reason)
            : std::runtime_error(what), code(code), reason(std::move(reason)) {}
        int code;
        std::string reason;
    };
    // Content that SQLite reads but that cannot be the owner's data.
    struct Damaged : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Opens, creates or falls back as above, and runs `load` on the content; never throws.
    SqliteDatabase(Options options, const Loader& load);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // True when writes reach the file; Connection() is null otherwise.
    bool Writable() const { return connection.db != nullptr; }
    SqliteConnection* Connection() { return Writable() ? &connection : nullptr; }
    const std::filesystem::path& File() const { return options.file; }

    // Every file opened from now on in this process calls `hook` before its schema is set up; an empty
    // hook (what the game has) calls nothing. A test gives one that holds its process there, so that a
    // second process opening the same fresh file meanwhile is a forced race rather than a lucky one.
    static void SetSchemaHook(SchemaHook hook);

private:
    void Open(const Loader& load);
    void OpenReadWrite(const Loader& load);
    void SetUpSchema();
    void MoveAside(const std::string& reason, const Loader& load);
    void ReadWithoutWriting(const std::string& problem, bool locked, const Loader& load);
    void Read(const std::string& uri, const Loader& load) const;
    void Close();
    std::string Name() const { return options.owner + ": " + options.file.string(); }

    Options options;
    SqliteConnection connection{nullptr};
};

}  // namespace platform
