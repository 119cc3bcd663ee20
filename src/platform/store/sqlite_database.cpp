#include "platform/store/sqlite_database.hpp"

#include "platform/core/log.hpp"

#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <system_error>

namespace platform {

namespace {

namespace fs = std::filesystem;

// The check lists every problem on lines of its own; the log gets one line.
std::string FirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    return line.size() > 160 ? line.substr(0, 160) + "..." : line;
}

// The first free name "<file>.corrupt", "<file>.corrupt1", ...
fs::path AsideName(const fs::path& file) {
    std::error_code ec;
    for (int i = 0;; ++i) {
        fs::path candidate = file.string() + ".corrupt" + (i ? std::to_string(i) : "");
        if (!fs::exists(candidate, ec)) return candidate;
    }
}

// A "file:" URI for the path, so that query parameters can be added: every byte outside the
// unreserved set is percent-encoded, so '?', '#' and '%' in a folder name stay part of the path.
std::string FileUri(const fs::path& file) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                (c != 0 && std::strchr("/-._~", c));
        if (unreserved)
            uri += static_cast<char>(c);
        else
            uri += {'%', hex[c >> 4], hex[c & 15]};
    }
    return uri;
}

int PrimaryCode(int code) { return code & 0xff; }

// SQLite's own verdict that the bytes are not a sound database, or the owner's.
bool IsDamage(const std::exception& e) {
    if (dynamic_cast<const SqliteDatabase::Damaged*>(&e)) return true;
    const auto* failure = dynamic_cast<const SqliteDatabase::Failure*>(&e);
    return failure && (PrimaryCode(failure->code) == SQLITE_NOTADB || PrimaryCode(failure->code) == SQLITE_CORRUPT);
}

bool IsLock(const std::exception& e) {
    const auto* failure = dynamic_cast<const SqliteDatabase::Failure*>(&e);
    return failure && (PrimaryCode(failure->code) == SQLITE_BUSY || PrimaryCode(failure->code) == SQLITE_LOCKED);
}

// Whether the file holds nothing yet. Throws Damaged for another program's database, and an error
// that is not damage for a file of the owner's made with another schema version, which a newer game
// may still need.
bool IsFresh(SqliteConnection& db, const SqliteDatabase::Options& options) {
    const long long applicationId = db.QueryInt("PRAGMA application_id");
    const long long objects = db.QueryInt("SELECT count(*) FROM sqlite_master");
    if (applicationId == 0 && objects == 0) return true;
    if (applicationId != options.applicationId) throw SqliteDatabase::Damaged("not a " + options.owner + " file");
    const long long version = db.QueryInt("PRAGMA user_version");
    if (version != options.schemaVersion)
        throw std::runtime_error("made with schema version " + std::to_string(version) + ", this one reads " +
                                 std::to_string(options.schemaVersion));
    return false;
}

void QuickCheck(SqliteConnection& db) {
    const std::string check = db.QueryText("PRAGMA quick_check");
    if (check != "ok") throw SqliteDatabase::Damaged("damaged: " + FirstLine(check));
}

// The process's one hook: the store's files are opened from many places, none of which a test reaches.
SqliteDatabase::SchemaHook& InstalledSchemaHook() {
    static SqliteDatabase::SchemaHook hook;
    return hook;
}

}  // namespace

SqliteDatabase::SqliteDatabase(Options options, const Loader& load) : options(std::move(options)) { Open(load); }

void SqliteDatabase::SetSchemaHook(SchemaHook hook) { InstalledSchemaHook() = std::move(hook); }

SqliteDatabase::~SqliteDatabase() { Close(); }

void SqliteDatabase::Close() { connection.Close(); }

void SqliteDatabase::Open(const Loader& load) {
    std::string problem;
    bool locked = false;
    try {
        OpenReadWrite(load);
        return;
    } catch (const std::exception& e) {
        // A failed file is left as it was found: closing the last connection would otherwise fold its
        // write-ahead log into it.
        if (connection.db) sqlite3_db_config(connection.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Close();
        if (IsDamage(e)) {
            MoveAside(e.what(), load);
            return;
        }
        problem = e.what();
        locked = IsLock(e);
    }
    ReadWithoutWriting(problem, locked, load);
}

void SqliteDatabase::OpenReadWrite(const Loader& load) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(options.file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    connection = SqliteConnection(db);
    connection.Check(rc, "cannot open");
    sqlite3_extended_result_codes(db, 1);
    // A file its user may not write opens read-only without a word; reading it here could leave
    // journal files of the wrong owner beside it.
    if (connection.IsReadOnly()) throw Failure(SQLITE_READONLY, "the file is read-only", sqlite3_errstr(SQLITE_READONLY));
    sqlite3_busy_timeout(db, options.busyTimeoutMs);
    if (const SchemaHook& hook = InstalledSchemaHook()) hook(options.file);

    SetUpSchema();
    // Only now that the file is known to be the owner's: switching the journal writes to its header.
    // Each commit then reaches the disk with one sync; a file system without shared memory keeps the
    // rollback journal, which is as safe.
    connection.QueryText("PRAGMA journal_mode = WAL");
    QuickCheck(connection);
    connection.Exec("PRAGMA synchronous = FULL");
    load(connection);
}

void SqliteDatabase::SetUpSchema() {
    // The write lock comes first, so that what the file holds cannot change between looking and
    // creating: a second process waits here and then finds the first one's schema.
    connection.Transaction([this] {
        const bool fresh = IsFresh(connection, options);
        for (const std::string& statement : options.schema) connection.Exec(statement);
        if (fresh) {
            connection.Exec("PRAGMA application_id = " + std::to_string(options.applicationId));
            connection.Exec("PRAGMA user_version = " + std::to_string(options.schemaVersion));
        }
    });
}

void SqliteDatabase::MoveAside(const std::string& reason, const Loader& load) {
    const fs::path& file = options.file;
    const fs::path aside = AsideName(file);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        Log::Warning(Name() + " is unusable (" + reason + ") and cannot be moved aside (" + ec.message() +
                     "); changes will not be kept");
        return;
    }
    // The log belongs to the moved file; the shared-memory index is rebuilt from it when needed.
    for (const char* companion : {"-wal", "-journal"})
        fs::rename(file.string() + companion, aside.string() + companion, ec);
    fs::remove(file.string() + "-shm", ec);
    try {
        OpenReadWrite(load);
        Log::Warning(Name() + " was unusable (" + reason + "); moved it to " + aside.string() +
                     " and started with defaults");
    } catch (const std::exception& e) {
        Close();
        Log::Warning(Name() + " was unusable (" + reason + "), moved it to " + aside.string() +
                     ", and cannot create a new one (" + e.what() + "); changes will not be kept");
    }
}

void SqliteDatabase::ReadWithoutWriting(const std::string& problem, bool locked, const Loader& load) {
    std::error_code ec;
    if (!fs::exists(options.file, ec)) {
        Log::Warning(options.owner + ": cannot create " + options.file.string() + " (" + problem +
                     "); changes will not be kept");
        return;
    }
    try {
        // Without a write-ahead log the main file holds everything, and an immutable read creates no
        // files and takes no locks. With one, a read-only connection sees what it adds, unless the
        // holder of a lock keeps every reader out: then the main file is the last checkpoint.
        const auto walSize = fs::file_size(options.file.string() + "-wal", ec);
        const bool throughLog = !ec && walSize > 0 && !locked;
        auto readThroughLog = [&] {
            try {
                Read(FileUri(options.file) + "?mode=ro", load);
                return true;
            } catch (const std::exception&) {
                return false;
            }
        };
        if (!throughLog || !readThroughLog()) Read(FileUri(options.file) + "?immutable=1", load);
        Log::Warning(Name() + " cannot be written (" + problem + "); it is kept as it is, using the values stored "
                     "in it, but changes will not be kept");
    } catch (const std::exception& e) {
        const std::string reading = e.what() == problem ? "" : "; reading it: " + std::string(e.what());
        Log::Warning(Name() + " cannot be used (" + problem + reading +
                     "); it is kept as it is, starting with defaults, and changes will not be kept");
    }
}

void SqliteDatabase::Read(const std::string& uri, const Loader& load) const {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    SqliteConnection reader(raw);
    reader.Check(rc, "cannot open");
    sqlite3_busy_timeout(raw, options.busyTimeoutMs);
    if (IsFresh(reader, options)) return;
    QuickCheck(reader);
    load(reader);
}

}  // namespace platform
