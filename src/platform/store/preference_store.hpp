#pragma once

#include "platform/core/service.hpp"
#include "platform/store/sqlite_database.hpp"
#include "platform/store/sqlite_statement.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace platform {

class World;

// The persistent key-value store of integers and texts. Reads come from an in-memory copy; every write
// is committed to the file before it returns, so a crash loses nothing that was written (a write of the
// value the file holds already has nothing to commit). The file is
// opened by SqliteDatabase's rules: a damaged file is moved aside and the store starts empty; a sound
// file that cannot be written (read-only, locked, full disk) is read and its values used, and writes
// then stay in memory. Either way one log line says so, and the game runs on.
//
// Game code reaches the world's one store as PreferenceStore::Of(world).
class PreferenceStore : public Service {
public:
    static constexpr const char* kFileName = "preferences.db";

    // The world's store: on first use it opens kFileName in the world's DataFolder, or keeps its values
    // in memory only (with a log line) when the world has no data folder.
    static PreferenceStore& Of(World& world);

    // Opens or creates the store file; an empty path keeps the values in memory only.
    explicit PreferenceStore(std::filesystem::path file);
    ~PreferenceStore() override;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A key holds one value, an integer or a text. A write replaces the value (and its kind); a read
    // of the other kind gives the read's default.
    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key) const { return GetInt(key, 0); }
    int GetInt(std::string_view key, int defaultValue) const;
    std::string GetString(std::string_view key) const;
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);

    // True while writes reach the file; false for a memory-only store or one whose file cannot be written.
    bool IsPersistent() const { return upsert.has_value(); }
    const std::filesystem::path& File() const { return file; }

private:
    using Value = std::variant<int, std::string>;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    using Values = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    void LoadAll(SqliteConnection& db);
    void Write(std::string_view key, Value value);
    const Value* Lookup(std::string_view key) const;

    std::filesystem::path file;
    std::optional<SqliteDatabase> database;
    std::optional<SqliteStatement> upsert;
    Values values;
    // Keys whose last write did not reach the file, so that writing the same value again tries again.
    std::unordered_set<std::string, KeyHash, std::equal_to<>> unsaved;
};

}  // namespace platform
