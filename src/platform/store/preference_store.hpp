#pragma once

#include "platform/core/service.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class World;

// The persistent key-value store of integers and texts. Reads come from an in-memory copy; every write
// is committed to the file before it returns, so a crash loses nothing that was written. A file that
// cannot be used is moved aside with one log line and the store starts empty; it never stops the game.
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

    // True while writes reach the file; false for a memory-only store or after the file failed.
    bool IsPersistent() const { return db != nullptr; }
    const std::filesystem::path& File() const { return file; }

private:
    using Value = std::variant<int, std::string>;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    void Open();
    void OpenOrThrow();
    void LoadAll();
    void MoveAside(const std::string& reason);
    void Close();
    void Write(std::string_view key, Value value);
    const Value* Lookup(std::string_view key) const;

    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values;
};

}  // namespace platform
