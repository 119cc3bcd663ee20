/*
 * Stores the device's account flag, saved games, scores and achievements in SQLite tables, through
 * the single connection `db` that the constructor picks: the file's, or one in memory. Every
 * change goes through Write, which turns an exception into false; the reads catch their own
 * exceptions and answer with nothing, zero or what they have so far. A saved game is one row
 * naming its current version (the head), plus a row for each version. Commit adds versions and
 * records when one of them forks off the head's line, and Open later settles that fork and moves
 * the head.
 */
#include "platform/services/services_database.hpp"

#include "platform/core/log.hpp"
#include "platform/store/sqlite_statement.hpp"
#include "protocol/conflict_settlement.hpp"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

namespace {

// Marks our files, so that another database under the same name is moved aside rather than written into.
constexpr int kServicesApplicationId = 0x53774753;
constexpr int kServicesSchemaVersion = 1;

// The CHECK holds `account` to a single row. `pending` is NULL while a game has no conflict.
// Several inserts below give VALUES without column names, so the order of the columns here must
// match their parameters.
const std::vector<std::string> kSchema = {
    "CREATE TABLE IF NOT EXISTS account (id INTEGER PRIMARY KEY CHECK (id = 1), remembered INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS saved_game (name TEXT PRIMARY KEY NOT NULL, head INTEGER NOT NULL, pending INTEGER)",
    "CREATE TABLE IF NOT EXISTS saved_game_version ("
    " name TEXT NOT NULL, version INTEGER NOT NULL, base INTEGER NOT NULL, description TEXT NOT NULL,"
    " data BLOB NOT NULL, play_time INTEGER NOT NULL, saved_at INTEGER NOT NULL, PRIMARY KEY (name, version))",
    "CREATE TABLE IF NOT EXISTS leaderboard_score ("
    " leaderboard TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL, PRIMARY KEY (leaderboard, player))",
    "CREATE TABLE IF NOT EXISTS achievement (id TEXT PRIMARY KEY NOT NULL, unlocked INTEGER NOT NULL, steps INTEGER NOT NULL)",
};

// Every version of a conflict as the settling rule takes them: the head first, then each one committed
// beside it since `firstPending`, oldest first.
std::vector<protocol::ConflictingVersion> ConflictOf(SqliteConnection& db, const std::string& name, std::int64_t head,
                                                     std::int64_t firstPending) {
    // The head is asked for separately because it can be older than the first pending version:
    // with head 1 and pending 2, the range alone would miss version 1. The range may also take in
    // versions of the head's own line, committed after the conflict began.
    SqliteStatement rows(db, "SELECT version, base, play_time, saved_at FROM saved_game_version WHERE name = ?1 AND (version >= ?2 OR version = ?3)");
    rows.Bind(1, name).Bind(2, firstPending).Bind(3, head);
    std::vector<protocol::ConflictingVersion> stored;
    while (rows.Step()) stored.push_back({rows.Int(0), rows.Int(1), rows.Int(2), rows.Int(3)});
    return protocol::ConflictOf(stored, head, firstPending);
}

}  // namespace

ServicesDatabase::ServicesDatabase(std::filesystem::path file) {
    if (!file.empty()) {
        SqliteDatabase::Options options;
        options.file = std::move(file);
        options.owner = "GameServices";
        options.applicationId = kServicesApplicationId;
        options.schemaVersion = kServicesSchemaVersion;
        options.schema = kSchema;
        // Made in the constructor's body, not in the initializer list: the callback assigns
        // `memory`, which is declared after `stored` and would not be constructed yet.
        stored = std::make_unique<SqliteDatabase>(std::move(options),
                                                  [this](SqliteConnection& source) { CopyUnwritable(source); });
        if (stored->Writable()) {
            db = stored->Connection();
            persistent = true;
            return;
        }
    }
    // Reached with an empty path as well as with a file that cannot be written.
    UseMemory();
}

ServicesDatabase::~ServicesDatabase() = default;

// A writable file is used directly. One that is not is copied whole into memory, so that this run's
// queries and writes work as usual and nothing reaches the file; the copy is kept only once it is made.
void ServicesDatabase::CopyUnwritable(SqliteConnection& source) {
    if (source.IsReadOnly()) memory = source.CopyInMemory();
}

// The copy of the file, or an empty database when nothing could be read.
void ServicesDatabase::UseMemory() {
    persistent = false;
    try {
        if (!memory) {
            // The tables are made on a local connection, so that a failing statement never leaves
            // a half-built database in `memory`.
            SqliteConnection empty = SqliteConnection::InMemory();
            for (const std::string& statement : kSchema) empty.Exec(statement);
            memory = std::move(empty);
        }
        // Points into the optional, so `memory` must not be reset or replaced while `db` is in
        // use.
        db = &*memory;
    } catch (const std::exception& e) {
        memory.reset();
        // With no connection, Write refuses every change and AccountRemembered answers false.
        db = nullptr;
        Log::Warning(std::string("GameServices: cannot keep even a copy in memory (") + e.what() + ")");
    }
}

// A normal return from `write` counts as success even if it returned early without changing a
// thing; a caller that must tell the two apart needs a flag of its own, as Commit has.
template <class F>
bool ServicesDatabase::Write(const char* what, F write) {
    if (!db) return false;
    try {
        db->Transaction(write);
        return true;
    } catch (const std::exception& e) {
        // One flag serves every kind of data and is never cleared, so after a failed score a
        // failing saved game adds no second line.
        if (!writeFailureLogged)
            Log::Warning(std::string("GameServices: cannot store the ") + what + " (" + e.what() + "); the file is kept as it was");
        writeFailureLogged = true;
        return false;
    }
}

bool ServicesDatabase::AccountRemembered() {
    try {
        return db && db->QueryInt("SELECT remembered FROM account WHERE id = 1") != 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool ServicesDatabase::SetAccountRemembered(bool remembered) {
    return Write("account", [&] {
        SqliteStatement(*db, "INSERT OR REPLACE INTO account (id, remembered) VALUES (1, ?1)").Bind(1, remembered ? 1 : 0).Run();
    });
}

// Opening can insert a new game or settle a conflict, so it runs as a write. The handle is filled
// inside the transaction and given out only when the whole of it succeeded.
std::optional<SavedGameHandle> ServicesDatabase::Open(const std::string& name, ConflictResolutionStrategy strategy) {
    SavedGameHandle handle;
    const bool ok = Write("saved game", [&] {
        SqliteStatement game(*db, "SELECT head, pending FROM saved_game WHERE name = ?1");
        game.Bind(1, name);
        if (!game.Step()) {
            SqliteStatement(*db, "INSERT INTO saved_game (name, head, pending) VALUES (?1, 0, NULL)").Bind(1, name).Run();
            // Version 0 gets a row of its own, so that the head of a new game can be read and
            // committed on like any other.
            SqliteStatement(*db, "INSERT INTO saved_game_version VALUES (?1, 0, 0, '', ?2, 0, 0)")
                .Bind(1, name)
                .Bind(2, std::vector<std::uint8_t>())
                .Run();
            handle = {name, 0, ""};
            return;
        }
        std::int64_t head = game.Int(0);
        const bool conflict = !game.IsNull(1);
        const std::int64_t firstPending = conflict ? game.Int(1) : 0;
        // When the strategy settles on nothing, the head and `pending` stay as they are and the
        // conflict waits for a later open. With head 1 and pending 2, settling on 2 makes the head
        // 2 and clears `pending`; the row of version 1 is kept.
        const std::optional<std::int64_t> settled =
            conflict ? protocol::SettleConflict(strategy, ConflictOf(*db, name, head, firstPending)) : std::nullopt;
        if (settled) {
            head = *settled;
            SqliteStatement(*db, "UPDATE saved_game SET head = ?2, pending = NULL WHERE name = ?1").Bind(1, name).Bind(2, head).Run();
        }
        SqliteStatement version(*db, "SELECT description FROM saved_game_version WHERE name = ?1 AND version = ?2");
        version.Bind(1, name).Bind(2, head);
        handle = {name, head, version.Step() ? version.Text(0) : ""};
    });
    if (!ok) return std::nullopt;
    return handle;
}

// Reads the version the handle names, not the current head, so a commit made since the open does
// not change what is read.
std::optional<std::vector<std::uint8_t>> ServicesDatabase::Read(const SavedGameHandle& handle) {
    try {
        SqliteStatement s(*db, "SELECT data FROM saved_game_version WHERE name = ?1 AND version = ?2");
        s.Bind(1, handle.name).Bind(2, handle.version);
        if (!s.Step()) return std::nullopt;
        return s.Blob(0);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<SavedGameHandle> ServicesDatabase::Commit(const SavedGameHandle& handle, const std::string& description,
                                                        const std::vector<std::uint8_t>& bytes, std::int64_t savedAt,
                                                        std::int64_t playTime) {
    SavedGameHandle committed;
    bool known = false;
    const bool ok = Write("saved game", [&] {
        SqliteStatement game(*db, "SELECT head FROM saved_game WHERE name = ?1");
        game.Bind(1, handle.name);
        // No such game: the transaction still ends well, and `known` is what makes the result
        // nothing.
        if (!game.Step()) return;
        known = true;
        const std::int64_t head = game.Int(0);
        // Counts on from the highest version of all, not from the head: with head 1 and pending 2,
        // head + 1 would collide with the version already stored, while this gives 3.
        SqliteStatement next(*db, "SELECT max(version) + 1 FROM saved_game_version WHERE name = ?1");
        next.Bind(1, handle.name);
        next.Step();
        const std::int64_t version = next.Int(0);
        SqliteStatement(*db, "INSERT INTO saved_game_version VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
            .Bind(1, handle.name).Bind(2, version).Bind(3, handle.version).Bind(4, description).Bind(5, bytes).Bind(6, playTime)
            .Bind(7, savedAt)
            .Run();
        // `pending` keeps the first version of the conflict: that one and every later one off the head's
        // line take part when it is settled.
        const char* move = handle.version == head ? "UPDATE saved_game SET head = ?2 WHERE name = ?1"
                                                  : "UPDATE saved_game SET pending = coalesce(pending, ?2) WHERE name = ?1";
        // Say the head is 1 and three commits come from handles of version 1. The first becomes
        // version 2 and the head; the second becomes 3 and sets `pending` to 3; the third becomes
        // 4 and leaves `pending` at 3. A commit from version 2 then moves the head to 5, with the
        // conflict still pending.
        SqliteStatement(*db, move).Bind(1, handle.name).Bind(2, version).Run();
        // The next commit should start from this handle: one from the old handle would no longer
        // match the head and would open a conflict.
        committed = {handle.name, version, description};
    });
    if (!ok || !known) return std::nullopt;
    return committed;
}

// Includes the empty version 0, so a game created and committed twice counts 3. Zero stands for an
// unknown game and for a failed query alike.
std::int64_t ServicesDatabase::VersionCount(const std::string& name) {
    try {
        SqliteStatement s(*db, "SELECT count(*) FROM saved_game_version WHERE name = ?1");
        s.Bind(1, name);
        return s.Step() ? s.Int(0) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

bool ServicesDatabase::ReportScore(const std::string& leaderboard, const std::string& player, std::int64_t score) {
    return Write("score", [&] {
        // A lower score still succeeds but changes nothing: 300 reported over a stored 500 leaves
        // 500.
        SqliteStatement(*db, "INSERT INTO leaderboard_score VALUES (?1, ?2, ?3) ON CONFLICT (leaderboard, player) "
                      "DO UPDATE SET score = max(score, excluded.score)")
            .Bind(1, leaderboard).Bind(2, player).Bind(3, score)
            .Run();
    });
}

std::vector<ServicesDatabase::Score> ServicesDatabase::Scores(const std::string& leaderboard) {
    std::vector<Score> scores;
    try {
        // Equal scores are ordered by player, so that ties come out the same way on each read.
        SqliteStatement s(*db, "SELECT player, score FROM leaderboard_score WHERE leaderboard = ?1 ORDER BY score DESC, player");
        s.Bind(1, leaderboard);
        while (s.Step()) scores.push_back({s.Text(0), s.Int(1)});
    } catch (const std::exception&) {
    }
    return scores;
}

bool ServicesDatabase::Unlock(const std::string& achievement) {
    return Write("achievement", [&] {
        // A first unlock starts the row with 0 steps; a later one leaves the steps already
        // counted.
        SqliteStatement(*db, "INSERT INTO achievement VALUES (?1, 1, 0) ON CONFLICT (id) DO UPDATE SET unlocked = 1")
            .Bind(1, achievement)
            .Run();
    });
}

bool ServicesDatabase::Increment(const std::string& achievement, std::int64_t steps) {
    return Write("achievement", [&] {
        // Adds to the steps stored, so 2 after 3 gives 5, and leaves `unlocked` alone: no number
        // of steps unlocks an achievement here.
        SqliteStatement(*db, "INSERT INTO achievement VALUES (?1, 0, ?2) ON CONFLICT (id) DO UPDATE SET steps = steps + excluded.steps")
            .Bind(1, achievement).Bind(2, steps)
            .Run();
    });
}

// An achievement without a row is locked with 0 steps, and a failed query gives the same answer.
ServicesDatabase::Achievement ServicesDatabase::AchievementState(const std::string& achievement) {
    try {
        SqliteStatement s(*db, "SELECT unlocked, steps FROM achievement WHERE id = ?1");
        s.Bind(1, achievement);
        if (s.Step()) return {s.Int(0) != 0, s.Int(1)};
    } catch (const std::exception&) {
    }
    return {};
}

}  // namespace platform
