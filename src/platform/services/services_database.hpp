#pragma once

#include "platform/services/saved_game.hpp"
#include "platform/store/sqlite_connection.hpp"
#include "platform/store/sqlite_database.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The local platform's "cloud": the device's account, saved games with a version per commit, leaderboard
// scores and achievements, in one SQLite file opened by SqliteDatabase's rules: a file that is not ours or
// is damaged is moved aside with one log line and a new one is started; a file that cannot be written now
// (read-only, locked, full disk, another schema version) is left as it is and the platform works on a
// copy of it in memory for this run. A zero-byte file is a new one. Nothing here throws.
class ServicesDatabase {
public:
    static constexpr const char* kFileName = "game_services.db";

    struct Score {
        std::string player;
        std::int64_t score = 0;
    };
    struct Achievement {
        bool unlocked = false;
        std::int64_t steps = 0;
    };

    // An empty path keeps everything in memory.
    explicit ServicesDatabase(std::filesystem::path file);
    ~ServicesDatabase();
    ServicesDatabase(const ServicesDatabase&) = delete;
    ServicesDatabase& operator=(const ServicesDatabase&) = delete;

    // True while writes reach the file.
    bool IsPersistent() const { return persistent; }

    // Whether an account has signed in on this device (and not signed out since).
    bool AccountRemembered();
    bool SetAccountRemembered(bool remembered);

    // Creates a missing game empty (version 0); settles a pending conflict among all its versions by the
    // strategy.
    std::optional<SavedGameHandle> Open(const std::string& name, ConflictResolutionStrategy strategy);
    std::optional<std::vector<std::uint8_t>> Read(const SavedGameHandle& handle);
    // A new version based on the handle's, with how long the game had been played (ms). When another
    // commit came after the handle's version, the new one is kept beside it, with every other such one,
    // as a conflict that the next open settles.
    std::optional<SavedGameHandle> Commit(const SavedGameHandle& handle, const std::string& description,
                                          const std::vector<std::uint8_t>& bytes, std::int64_t savedAt, std::int64_t playTime = 0);
    // The number of versions kept of a game.
    std::int64_t VersionCount(const std::string& name);

    // Keeps the higher of the stored and the reported score.
    bool ReportScore(const std::string& leaderboard, const std::string& player, std::int64_t score);
    // Best first.
    std::vector<Score> Scores(const std::string& leaderboard);

    bool Unlock(const std::string& achievement);
    bool Increment(const std::string& achievement, std::int64_t steps);
    Achievement AchievementState(const std::string& achievement);

private:
    // Called with the connection SqliteDatabase could open; copies a file that cannot be written.
    void CopyUnwritable(SqliteConnection& source);
    void UseMemory();
    // Runs `write` in one transaction; on failure logs one line (the first time) and returns false.
    template <class F>
    bool Write(const char* what, F write);

    std::unique_ptr<SqliteDatabase> stored;
    // This run's data when the file cannot be written (or there is no file).
    std::optional<SqliteConnection> memory;
    // The connection every query uses: the file's when it is writable, else the copy in memory.
    SqliteConnection* db = nullptr;
    bool persistent = false;
    bool writeFailureLogged = false;
};

}  // namespace platform
