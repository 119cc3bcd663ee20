#include "platform/services/services_database.hpp"

#include "platform/core/log.hpp"

#include <sqlite3.h>

#include <stdexcept>
#include <system_error>

namespace platform {

namespace {

namespace fs = std::filesystem;

// Marks our files, so that another database under the same name is moved aside rather than written into.
constexpr int kApplicationId = 0x53774753;
constexpr int kSchemaVersion = 1;
// How long an open or a write waits for another process's lock before it gives up.
constexpr int kBusyTimeoutMs = 250;

constexpr const char* kSchema = R"sql(
CREATE TABLE account (id INTEGER PRIMARY KEY CHECK (id = 1), remembered INTEGER NOT NULL);
CREATE TABLE saved_game (name TEXT PRIMARY KEY NOT NULL, head INTEGER NOT NULL, pending INTEGER);
CREATE TABLE saved_game_version (
  name TEXT NOT NULL, version INTEGER NOT NULL, base INTEGER NOT NULL, description TEXT NOT NULL,
  data BLOB NOT NULL, play_time INTEGER NOT NULL, saved_at INTEGER NOT NULL, PRIMARY KEY (name, version));
CREATE TABLE leaderboard_score (
  leaderboard TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL, PRIMARY KEY (leaderboard, player));
CREATE TABLE achievement (id TEXT PRIMARY KEY NOT NULL, unlocked INTEGER NOT NULL, steps INTEGER NOT NULL);
)sql";

// The file holds something that is not our database, or a damaged one: it is moved aside.
struct Damaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The file cannot be used now but may be fine (read-only, locked, disk full): it is left alone.
struct Unavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(sqlite3* db, int rc, const std::string& what) {
    const std::string message = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    const int primary = rc & 0xFF;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) throw Damaged(message);
    throw Unavailable(message);
}

void Check(sqlite3* db, int rc, const std::string& what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) Fail(db, rc, what);
}

void Exec(sqlite3* db, const char* sql) { Check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), sql); }

// One prepared statement, bound by position and stepped row by row; failures throw like Check.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db(db), sql(sql) { Check(db, sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), sql); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int i, std::int64_t v) { return Checked(sqlite3_bind_int64(stmt, i, v)); }
    Statement& Bind(int i, const std::string& v) {
        return Checked(sqlite3_bind_text(stmt, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
    }
    Statement& Bind(int i, const std::vector<std::uint8_t>& v) {
        // A zero-length blob must still be a blob, not NULL.
        static const std::uint8_t none = 0;
        return Checked(sqlite3_bind_blob(stmt, i, v.empty() ? &none : v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
    }
    // True while there is a row.
    bool Step() {
        const int rc = sqlite3_step(stmt);
        Check(db, rc, sql);
        return rc == SQLITE_ROW;
    }
    void Run() {
        while (Step()) {
        }
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt, column); }
    bool IsNull(int column) const { return sqlite3_column_type(stmt, column) == SQLITE_NULL; }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
    }
    std::vector<std::uint8_t> Blob(int column) const {
        const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, column));
        return data ? std::vector<std::uint8_t>(data, data + sqlite3_column_bytes(stmt, column)) : std::vector<std::uint8_t>();
    }

private:
    Statement& Checked(int rc) {
        Check(db, rc, sql);
        return *this;
    }
    sqlite3* db;
    const char* sql;
    sqlite3_stmt* stmt = nullptr;
};

std::int64_t QueryInt(sqlite3* db, const char* sql) {
    Statement s(db, sql);
    return s.Step() ? s.Int(0) : 0;
}

std::string QueryText(sqlite3* db, const char* sql) {
    Statement s(db, sql);
    return s.Step() ? s.Text(0) : std::string();
}

fs::path AsideName(const fs::path& file) {
    std::error_code ec;
    for (int i = 0;; ++i) {
        fs::path candidate = file.string() + ".corrupt" + (i ? std::to_string(i) : "");
        if (!fs::exists(candidate, ec)) return candidate;
    }
}

// The version an open settles on when `pending` was committed beside `head` from an older version.
std::int64_t Settle(sqlite3* db, const std::string& name, std::int64_t head, std::int64_t pending,
                    ConflictResolutionStrategy strategy) {
    Statement versions(db, "SELECT version, base, play_time, saved_at FROM saved_game_version WHERE name = ?1 AND version IN (?2, ?3)");
    versions.Bind(1, name).Bind(2, head).Bind(3, pending);
    struct Candidate {
        std::int64_t version = 0, base = 0, playTime = 0, savedAt = 0;
    } h, p;
    while (versions.Step()) {
        Candidate c{versions.Int(0), versions.Int(1), versions.Int(2), versions.Int(3)};
        (c.version == head ? h : p) = c;
    }
    switch (strategy) {
        case ConflictResolutionStrategy::UseLongestPlaytime:
            return p.playTime > h.playTime ? pending : head;
        case ConflictResolutionStrategy::UseLastKnownGood:
            return p.base;  // the last version both commits had seen
        case ConflictResolutionStrategy::UseMostRecentlySaved:
            return p.savedAt >= h.savedAt ? pending : head;
        case ConflictResolutionStrategy::UseOriginal:
        case ConflictResolutionStrategy::UseUnmerged:
        case ConflictResolutionStrategy::UseManual:
            return head;
    }
    return head;
}

}  // namespace

ServicesDatabase::ServicesDatabase(std::filesystem::path file) : file(std::move(file)) { Open(); }

ServicesDatabase::~ServicesDatabase() { Close(); }

void ServicesDatabase::Close() {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
    persistent = false;
}

void ServicesDatabase::Open() {
    if (file.empty()) {
        OpenMemory(false);
        return;
    }
    try {
        OpenFile();
        return;
    } catch (const Damaged& e) {
        Close();
        MoveAside(e.what());
    } catch (const Unavailable& e) {
        Close();
        Log::Warning("GameServices: cannot use " + file.string() + " now (" + e.what() +
                     "); it is kept as it is and this run works on a copy in memory");
        OpenMemory(true);
    }
}

void ServicesDatabase::OpenFile() {
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) Fail(db, rc, "cannot open");
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db, "main") == 1) throw Unavailable("the file is read-only");
    if (QueryInt(db, "SELECT count(*) FROM sqlite_master") == 0) {
        CreateSchema();
    } else if (QueryInt(db, "PRAGMA application_id") != kApplicationId) {
        throw Damaged("not a game-services file");
    } else if (QueryInt(db, "PRAGMA user_version") != kSchemaVersion) {
        throw Damaged("unknown version of the game-services file");
    }
    const std::string check = QueryText(db, "PRAGMA quick_check");
    if (check != "ok") throw Damaged("damaged: " + check.substr(0, check.find('\n')));
    Exec(db, "PRAGMA synchronous = FULL");
    persistent = true;
}

void ServicesDatabase::CreateSchema() {
    Exec(db, "BEGIN IMMEDIATE");
    try {
        Exec(db, kSchema);
        Exec(db, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
        Exec(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
        Exec(db, "COMMIT");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// This run's data in memory: a copy of the file when it can still be read, else empty.
void ServicesDatabase::OpenMemory(bool copyFile) {
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (copyFile) {
        sqlite3* source = nullptr;
        if (sqlite3_open_v2(file.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(source, kBusyTimeoutMs);
            if (sqlite3_backup* backup = sqlite3_backup_init(db, "main", source, "main")) {
                sqlite3_backup_step(backup, -1);
                sqlite3_backup_finish(backup);
            }
        }
        sqlite3_close_v2(source);
    }
    try {
        // A copy that is not ours (or nothing could be copied) makes way for an empty database.
        if (QueryInt(db, "PRAGMA application_id") != kApplicationId) {
            Close();
            sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            CreateSchema();
        }
    } catch (const std::exception& e) {
        Log::Warning(std::string("GameServices: cannot keep even a copy in memory (") + e.what() + ")");
    }
    persistent = false;
}

void ServicesDatabase::MoveAside(const std::string& reason) {
    const fs::path aside = AsideName(file);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        Log::Warning("GameServices: " + file.string() + " is unusable (" + reason + ") and cannot be moved aside (" +
                     ec.message() + "); this run keeps its data in memory");
        OpenMemory(false);
        return;
    }
    for (const char* companion : {"-wal", "-journal"}) fs::rename(file.string() + companion, aside.string() + companion, ec);
    fs::remove(file.string() + "-shm", ec);
    try {
        OpenFile();
        Log::Warning("GameServices: " + file.string() + " was unusable (" + reason + "); moved it to " + aside.string() +
                     " and started a new one");
    } catch (const std::exception& e) {
        Close();
        Log::Warning("GameServices: " + file.string() + " was unusable (" + reason + "), moved it to " + aside.string() +
                     ", and cannot start a new one (" + e.what() + "); this run keeps its data in memory");
        OpenMemory(false);
    }
}

template <class F>
bool ServicesDatabase::Write(const char* what, F write) {
    if (!db) return false;
    try {
        Exec(db, "BEGIN IMMEDIATE");
        try {
            write();
            Exec(db, "COMMIT");
        } catch (...) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        return true;
    } catch (const std::exception& e) {
        if (!writeFailureLogged)
            Log::Warning(std::string("GameServices: cannot store the ") + what + " (" + e.what() + "); the file is kept as it was");
        writeFailureLogged = true;
        return false;
    }
}

bool ServicesDatabase::AccountRemembered() {
    try {
        return db && QueryInt(db, "SELECT remembered FROM account WHERE id = 1") != 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool ServicesDatabase::SetAccountRemembered(bool remembered) {
    return Write("account", [&] {
        Statement(db, "INSERT OR REPLACE INTO account (id, remembered) VALUES (1, ?1)").Bind(1, remembered ? 1 : 0).Run();
    });
}

std::optional<SavedGameHandle> ServicesDatabase::Open(const std::string& name, ConflictResolutionStrategy strategy) {
    SavedGameHandle handle;
    const bool ok = Write("saved game", [&] {
        Statement game(db, "SELECT head, pending FROM saved_game WHERE name = ?1");
        game.Bind(1, name);
        if (!game.Step()) {
            Statement(db, "INSERT INTO saved_game (name, head, pending) VALUES (?1, 0, NULL)").Bind(1, name).Run();
            Statement(db, "INSERT INTO saved_game_version VALUES (?1, 0, 0, '', ?2, 0, 0)")
                .Bind(1, name)
                .Bind(2, std::vector<std::uint8_t>())
                .Run();
            handle = {name, 0, ""};
            return;
        }
        std::int64_t head = game.Int(0);
        const bool conflict = !game.IsNull(1);
        const std::int64_t pending = conflict ? game.Int(1) : 0;
        const bool keepConflict = strategy == ConflictResolutionStrategy::UseManual ||
                                  strategy == ConflictResolutionStrategy::UseUnmerged;
        if (conflict && !keepConflict) {
            head = Settle(db, name, head, pending, strategy);
            Statement(db, "UPDATE saved_game SET head = ?2, pending = NULL WHERE name = ?1").Bind(1, name).Bind(2, head).Run();
        }
        Statement version(db, "SELECT description FROM saved_game_version WHERE name = ?1 AND version = ?2");
        version.Bind(1, name).Bind(2, head);
        handle = {name, head, version.Step() ? version.Text(0) : ""};
    });
    if (!ok) return std::nullopt;
    return handle;
}

std::optional<std::vector<std::uint8_t>> ServicesDatabase::Read(const SavedGameHandle& handle) {
    try {
        Statement s(db, "SELECT data FROM saved_game_version WHERE name = ?1 AND version = ?2");
        s.Bind(1, handle.name).Bind(2, handle.version);
        if (!s.Step()) return std::nullopt;
        return s.Blob(0);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<SavedGameHandle> ServicesDatabase::Commit(const SavedGameHandle& handle, const std::string& description,
                                                        const std::vector<std::uint8_t>& bytes, std::int64_t savedAt) {
    SavedGameHandle committed;
    bool known = false;
    const bool ok = Write("saved game", [&] {
        Statement game(db, "SELECT head FROM saved_game WHERE name = ?1");
        game.Bind(1, handle.name);
        if (!game.Step()) return;
        known = true;
        const std::int64_t head = game.Int(0);
        Statement next(db, "SELECT max(version) + 1 FROM saved_game_version WHERE name = ?1");
        next.Bind(1, handle.name);
        next.Step();
        const std::int64_t version = next.Int(0);
        Statement(db, "INSERT INTO saved_game_version VALUES (?1, ?2, ?3, ?4, ?5, 0, ?6)")
            .Bind(1, handle.name).Bind(2, version).Bind(3, handle.version).Bind(4, description).Bind(5, bytes).Bind(6, savedAt)
            .Run();
        const char* move = handle.version == head ? "UPDATE saved_game SET head = ?2 WHERE name = ?1"
                                                  : "UPDATE saved_game SET pending = ?2 WHERE name = ?1";
        Statement(db, move).Bind(1, handle.name).Bind(2, version).Run();
        committed = {handle.name, version, description};
    });
    if (!ok || !known) return std::nullopt;
    return committed;
}

std::int64_t ServicesDatabase::VersionCount(const std::string& name) {
    try {
        Statement s(db, "SELECT count(*) FROM saved_game_version WHERE name = ?1");
        s.Bind(1, name);
        return s.Step() ? s.Int(0) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

bool ServicesDatabase::ReportScore(const std::string& leaderboard, const std::string& player, std::int64_t score) {
    return Write("score", [&] {
        Statement(db, "INSERT INTO leaderboard_score VALUES (?1, ?2, ?3) ON CONFLICT (leaderboard, player) "
                      "DO UPDATE SET score = max(score, excluded.score)")
            .Bind(1, leaderboard).Bind(2, player).Bind(3, score)
            .Run();
    });
}

std::vector<ServicesDatabase::Score> ServicesDatabase::Scores(const std::string& leaderboard) {
    std::vector<Score> scores;
    try {
        Statement s(db, "SELECT player, score FROM leaderboard_score WHERE leaderboard = ?1 ORDER BY score DESC, player");
        s.Bind(1, leaderboard);
        while (s.Step()) scores.push_back({s.Text(0), s.Int(1)});
    } catch (const std::exception&) {
    }
    return scores;
}

bool ServicesDatabase::Unlock(const std::string& achievement) {
    return Write("achievement", [&] {
        Statement(db, "INSERT INTO achievement VALUES (?1, 1, 0) ON CONFLICT (id) DO UPDATE SET unlocked = 1")
            .Bind(1, achievement)
            .Run();
    });
}

bool ServicesDatabase::Increment(const std::string& achievement, std::int64_t steps) {
    return Write("achievement", [&] {
        Statement(db, "INSERT INTO achievement VALUES (?1, 0, ?2) ON CONFLICT (id) DO UPDATE SET steps = steps + excluded.steps")
            .Bind(1, achievement).Bind(2, steps)
            .Run();
    });
}

ServicesDatabase::Achievement ServicesDatabase::AchievementState(const std::string& achievement) {
    try {
        Statement s(db, "SELECT unlocked, steps FROM achievement WHERE id = ?1");
        s.Bind(1, achievement);
        if (s.Step()) return {s.Int(0) != 0, s.Int(1)};
    } catch (const std::exception&) {
    }
    return {};
}

}  // namespace platform
