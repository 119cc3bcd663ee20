#include "platform/store/preference_store.hpp"

#include "platform/core/data_folder.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

#include <sqlite3.h>

#include <cstdint>
#include <limits>

namespace platform {

namespace {

namespace fs = std::filesystem;

// Marks our files, so that some other database that happens to sit under the same name is not taken
// for a store (and is moved aside instead of being written into).
constexpr int kApplicationId = 0x53775072;
constexpr int kSchemaVersion = 1;

SqliteDatabase::Options StoreOptions(const fs::path& file) {
    SqliteDatabase::Options options;
    options.file = file;
    options.owner = "PreferenceStore";
    options.applicationId = kApplicationId;
    options.schemaVersion = kSchemaVersion;
    options.schema = {"CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID"};
    return options;
}

}  // namespace

PreferenceStore& PreferenceStore::Of(World& world) {
    if (auto* store = world.FindService<PreferenceStore>()) return *store;
    if (auto* folder = world.FindService<DataFolder>()) return world.AddService<PreferenceStore>(folder->File(kFileName));
    Log::Warning("PreferenceStore: no data folder; preferences are kept in memory only");
    return world.AddService<PreferenceStore>(fs::path());
}

PreferenceStore::PreferenceStore(std::filesystem::path file) : file(std::move(file)) {
    if (this->file.empty()) return;
    database.emplace(StoreOptions(this->file), [this](sqlite3* db) { LoadAll(db); });
    if (!database->Writable()) return;
    const char* sql = "INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)";
    if (sqlite3_prepare_v3(database->Handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) != SQLITE_OK) {
        Log::Warning("PreferenceStore: cannot write to " + this->file.string() + " (" +
                     sqlite3_errmsg(database->Handle()) + "); changes will not be kept");
        upsert = nullptr;
    }
}

PreferenceStore::~PreferenceStore() {
    if (upsert) sqlite3_finalize(upsert);
}

// Everything is read before anything replaces the values, so that a file found damaged half-way
// leaves the store empty, ready for the fresh file.
void PreferenceStore::LoadAll(sqlite3* db) {
    const char* sql = "SELECT key, value FROM preferences";
    sqlite3_stmt* stmt = nullptr;
    SqliteDatabase::Check(db, sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), sql);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(stmt, sqlite3_finalize);
    Values read;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* keyText = sqlite3_column_text(stmt, 0);
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT || !keyText) throw SqliteDatabase::Damaged("a key is not a text");
        std::string key(reinterpret_cast<const char*>(keyText), sqlite3_column_bytes(stmt, 0));
        switch (sqlite3_column_type(stmt, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 n = sqlite3_column_int64(stmt, 1);
                if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                    throw SqliteDatabase::Damaged("the value of \"" + key + "\" is not a 32-bit integer");
                read.insert_or_assign(std::move(key), static_cast<int>(n));
                break;
            }
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
                read.insert_or_assign(std::move(key), std::string(text, sqlite3_column_bytes(stmt, 1)));
                break;
            }
            default:
                throw SqliteDatabase::Damaged("the value of \"" + key + "\" is neither an integer nor a text");
        }
    }
    SqliteDatabase::Check(db, rc, sql);
    values = std::move(read);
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
    if (auto it = values.find(key); it != values.end()) {
        // The file holds this value already: a commit would only cost a sync of the disk.
        if (it->second == value && !unsaved.contains(key)) return;
        it->second = value;
    } else {
        values.emplace(std::string(key), value);
    }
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
    if (rc == SQLITE_DONE) {
        if (auto it = unsaved.find(key); it != unsaved.end()) unsaved.erase(it);
        return;
    }
    unsaved.emplace(key);
    Log::Warning("PreferenceStore: cannot write \"" + std::string(key) + "\" to " + file.string() + ": " +
                 sqlite3_errstr(rc));
}

}  // namespace platform
