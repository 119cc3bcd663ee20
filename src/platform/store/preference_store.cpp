#include "platform/store/preference_store.hpp"

#include "platform/core/data_folder.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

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
    database.emplace(StoreOptions(this->file), [this](SqliteConnection& db) { LoadAll(db); });
    if (!database->Writable()) return;
    try {
        upsert.emplace(*database->Connection(), "INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)", true);
    } catch (const SqliteDatabase::Failure& e) {
        Log::Warning("PreferenceStore: cannot write to " + this->file.string() + " (" + e.reason +
                     "); changes will not be kept");
    }
}

PreferenceStore::~PreferenceStore() = default;

// Everything is read before anything replaces the values, so that a file found damaged half-way
// leaves the store empty, ready for the fresh file.
void PreferenceStore::LoadAll(SqliteConnection& db) {
    SqliteStatement rows(db, "SELECT key, value FROM preferences");
    Values read;
    while (rows.Step()) {
        if (rows.ColumnKind(0) != SqliteStatement::Kind::Text) throw SqliteDatabase::Damaged("a key is not a text");
        std::string key = rows.Text(0);
        switch (rows.ColumnKind(1)) {
            case SqliteStatement::Kind::Integer: {
                const std::int64_t n = rows.Int(1);
                if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                    throw SqliteDatabase::Damaged("the value of \"" + key + "\" is not a 32-bit integer");
                read.insert_or_assign(std::move(key), static_cast<int>(n));
                break;
            }
            case SqliteStatement::Kind::Text: read.insert_or_assign(std::move(key), rows.Text(1)); break;
            default: throw SqliteDatabase::Damaged("the value of \"" + key + "\" is neither an integer nor a text");
        }
    }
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
    // by the time it has run.
    upsert->BindUncopied(1, key);
    if (const int* n = std::get_if<int>(&value))
        upsert->Bind(2, static_cast<std::int64_t>(*n));
    else
        upsert->BindUncopied(2, std::get<std::string>(value));
    const std::string failure = upsert->RunAgain();
    if (failure.empty()) {
        if (auto it = unsaved.find(key); it != unsaved.end()) unsaved.erase(it);
        return;
    }
    unsaved.emplace(key);
    Log::Warning("PreferenceStore: cannot write \"" + std::string(key) + "\" to " + file.string() + ": " + failure);
}

}  // namespace platform
