#pragma once

#include "platform/services/services_backend.hpp"
#include "platform/services/services_database.hpp"

#include <filesystem>

namespace platform {

// The device's own "cloud": one local account, signed in through a sheet over the game the first time
// and by itself afterwards until it signs out; saved games, the leaderboard and achievements in a SQLite
// file (ServicesDatabase). Every request is carried out when its completion is due, after the
// configured latency. Offline, the device's copy still serves opens that may read the cache.
class SqliteServicesBackend : public ServicesBackend {
public:
    // An empty file keeps everything in memory.
    explicit SqliteServicesBackend(const std::filesystem::path& file) : db(file) {}

    void Attach(GameServicesFront& owner) override { front = &owner; }
    double Latency() const override;

    void SignIn(Done done) override;
    std::string PlayerName() const override;
    bool SignOut(bool wasSignedIn) override;

    std::string RefuseScore(const std::string& leaderboardId, std::int64_t score) const override;
    std::string RefuseAchievement(const std::string& achievementId) const override;
    void ReportScore(const std::string& leaderboardId, std::int64_t score, Reported done) override;
    void Unlock(const std::string& achievementId, Done done) override;
    void Increment(const std::string& achievementId, std::int32_t steps, Done done) override;
    void ReadLeaderboard(const std::string& leaderboardId, Standings done) override;
    void ReadAchievements(Unlocked done) override;

    bool AcceptsName(const std::string& name) const override { return !name.empty(); }
    SavedGameStatus RefuseOpen(DataSource source) const override;
    SavedGameStatus RefuseCommit() const override;
    void Open(const std::string& name, DataSource source, ConflictResolutionStrategy strategy, Opened done) override;
    void ReadData(const SavedGameHandle& handle, Read done) override;
    void Commit(const SavedGameHandle& handle, const std::string& description, std::vector<std::uint8_t> bytes,
                Committed done) override;

    ServicesDatabase& Database() { return db; }

private:
    void ShowSignInSheet();
    void FinishSignIn(bool success);

    ServicesDatabase db;
    GameServicesFront* front = nullptr;
    Done signingIn;  // the sign-in the sheet is asking for
};

}  // namespace platform
