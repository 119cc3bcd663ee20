#include "platform/store/preference_store.hpp"

#include "platform/core/data_folder.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

#include <sqlite3.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace platform {

namespace {

namespace fs = std::filesystem;

// Marks our files, so that some other database that happens to sit under the same name is not taken
// for a store (and is moved aside instead of being written into).
constexpr int kApplicationId = 0x53775072;
constexpr int kSchemaVersion = 1;

// Why a store file cannot be used; caught inside the store, never seen by the game.
struct StoreFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void Check(sqlite3* db, int rc, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw StoreFault(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

void Exec(sqlite3* db, const char* sql) { Check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), sql); }

// The single value of a one-row, one-column query.
sqlite3_int64 QueryInt(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    Check(db, sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), sql);
    int rc = sqlite3_step(stmt);
    sqlite3_int64 value = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    Check(db, rc, sql);
    return value;
}

std::string QueryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    Check(db, sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), sql);
    int rc = sqlite3_step(stmt);
    std::string value;
    if (rc == SQLITE_ROW)
        if (auto* text = sqlite3_column_text(stmt, 0)) value = reinterpret_cast<const char*>(text);
    sqlite3_finalize(stmt);
    Check(db, rc, sql);
    return value;
}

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

}  // namespace

PreferenceStore& PreferenceStore::Of(World& world) {
    if (auto* store = world.FindService<PreferenceStore>()) return *store;
    if (auto* folder = world.FindService<DataFolder>()) return world.AddService<PreferenceStore>(folder->File(kFileName));
    Log::Warning("PreferenceStore: no data folder; preferences are kept in memory only");
    return world.AddService<PreferenceStore>(fs::path());
}

PreferenceStore::PreferenceStore(std::filesystem::path file) : file(std::move(file)) {
    if (!this->file.empty()) Open();
}

PreferenceStore::~PreferenceStore() { Close(); }

void PreferenceStore::Open() {
    std::error_code ec;
    try {
        OpenOrThrow();
        return;
    } catch (const StoreFault& e) {
        Close();
        values.clear();
        if (!fs::exists(file, ec)) {
            Log::Warning("PreferenceStore: cannot create " + file.string() + " (" + e.what() +
                         "); preferences are kept in memory only");
            return;
        }
        MoveAside(e.what());
    }
}

void PreferenceStore::MoveAside(const std::string& reason) {
    const fs::path aside = AsideName(file);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        Log::Warning("PreferenceStore: " + file.string() + " is unusable (" + reason + ") and cannot be moved aside (" +
                     ec.message() + "); preferences are kept in memory only");
        return;
    }
    // The journal belongs to the moved file; the shared-memory index is rebuilt from it when needed.
    for (const char* companion : {"-wal", "-journal"})
        fs::rename(file.string() + companion, aside.string() + companion, ec);
    fs::remove(file.string() + "-shm", ec);
    try {
        OpenOrThrow();
        Log::Warning("PreferenceStore: " + file.string() + " was unusable (" + reason + "); moved it to " +
                     aside.string() + " and started with defaults");
    } catch (const StoreFault& e) {
        Close();
        values.clear();
        Log::Warning("PreferenceStore: " + file.string() + " was unusable (" + reason + "), moved it to " +
                     aside.string() + ", and cannot create a new one (" + e.what() +
                     "); preferences are kept in memory only");
    }
}

void PreferenceStore::OpenOrThrow() {
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        throw StoreFault("cannot open: " + message);
    }
    sqlite3_busy_timeout(db, 2000);
    if (sqlite3_db_readonly(db, "main") == 1) throw StoreFault("the file is read-only");

    const sqlite3_int64 objects = QueryInt(db, "SELECT count(*) FROM sqlite_master");
    if (objects == 0) {
        Exec(db, "BEGIN IMMEDIATE");
        Exec(db, "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID");
        Exec(db, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
        Exec(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
        Exec(db, "COMMIT");
    } else if (QueryInt(db, "PRAGMA application_id") != kApplicationId) {
        throw StoreFault("not a preference store");
    } else if (QueryInt(db, "PRAGMA user_version") != kSchemaVersion) {
        throw StoreFault("unknown store version");
    }
    const std::string check = QueryText(db, "PRAGMA quick_check");
    if (check != "ok") throw StoreFault("damaged: " + FirstLine(check));

    // Each commit reaches the disk before the write returns; the write-ahead log keeps that to one sync.
    if (QueryText(db, "PRAGMA journal_mode = WAL") != "wal") throw StoreFault("cannot keep a write-ahead log");
    Exec(db, "PRAGMA synchronous = FULL");
    LoadAll();
    const char* sql = "INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)";
    Check(db, sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr), sql);
}

void PreferenceStore::LoadAll() {
    const char* sql = "SELECT key, value FROM preferences";
    sqlite3_stmt* stmt = nullptr;
    Check(db, sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), sql);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(stmt, sqlite3_finalize);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* keyText = sqlite3_column_text(stmt, 0);
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT || !keyText) throw StoreFault("a key is not a text");
        std::string key(reinterpret_cast<const char*>(keyText), sqlite3_column_bytes(stmt, 0));
        switch (sqlite3_column_type(stmt, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 n = sqlite3_column_int64(stmt, 1);
                if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                    throw StoreFault("the value of \"" + key + "\" is not a 32-bit integer");
                values.insert_or_assign(std::move(key), static_cast<int>(n));
                break;
            }
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
                values.insert_or_assign(std::move(key), std::string(text, sqlite3_column_bytes(stmt, 1)));
                break;
            }
            default:
                throw StoreFault("the value of \"" + key + "\" is neither an integer nor a text");
        }
    }
    Check(db, rc, sql);
}

void PreferenceStore::Close() {
    if (upsert) sqlite3_finalize(upsert);
    upsert = nullptr;
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

const PreferenceStore::Value* PreferenceStore::Lookup(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

bool PreferenceStore::HasKey(std::string_view key) const { return Lookup(key) != nullptr; }

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* v = Lookup(key);
    const int* n = v ? std::get_if<int>(v) : nullptr;
    return n ? *n : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key) const {
    const Value* v = Lookup(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string();
}

void PreferenceStore::SetInt(std::string_view key, int value) { Write(key, value); }

void PreferenceStore::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }

void PreferenceStore::Write(std::string_view key, Value value) {
    if (auto it = values.find(key); it != values.end())
        it->second = value;
    else
        values.emplace(std::string(key), value);
    if (!upsert) return;

    // One statement outside any explicit transaction is its own transaction: committed (and synced)
    // by the time sqlite3_step returns.
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* n = std::get_if<int>(&value))
        sqlite3_bind_int(upsert, 2, *n);
    else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(upsert, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    int rc = sqlite3_step(upsert);
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    if (rc != SQLITE_DONE)
        Log::Warning("PreferenceStore: cannot write \"" + std::string(key) + "\" to " + file.string() + ": " +
                     sqlite3_errstr(rc));
}

}  // namespace platform
