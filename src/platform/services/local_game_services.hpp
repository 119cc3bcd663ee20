#pragma once

#include "platform/core/frame_hook.hpp"
#include "platform/services/game_services.hpp"
#include "platform/services/services_database.hpp"
#include "platform/services/services_overlay.hpp"
#include "platform/services/services_settings.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace platform {

// A game-services platform that does the whole job on one device: one local account, signed in through a
// sheet over the game the first time and by itself afterwards until it signs out; saved games, the
// leaderboard and achievements in its own SQLite file (see ServicesDatabase); its own leaderboard and
// achievements screens. Every completion comes after the configured latency of unscaled game time, in
// the Input phase of a frame, so headless runs with a fixed frame time see them at the same frame every
// time. While the game is offline the platform cannot be reached: sign-in cannot be asked for at all,
// and requests complete with failures.
class LocalGameServices : public GameServices, public FrameHook {
public:
    // An empty file keeps everything in memory.
    LocalGameServices(World& world, ServicesSettings settings, const std::filesystem::path& file);
    ~LocalGameServices() override;
    LocalGameServices(const LocalGameServices&) = delete;
    LocalGameServices& operator=(const LocalGameServices&) = delete;

    void Configure(bool savedGames) override;
    void SetDebugLogging(bool on) override { debugLogging = on; }
    void Activate() override { activated = true; }

    void Authenticate(Done completion) override;
    bool IsAuthenticated() const override { return signedIn; }
    void SignOut() override;
    bool IsReachable() const override;

    void ReportScore(const std::string& leaderboardId, std::int64_t score, Done completion) override;
    void ReportProgress(const std::string& achievementId, double progress, Done completion) override;
    void IncrementAchievement(const std::string& achievementId, std::int32_t steps, Done completion) override;
    void ShowLeaderboards() override;
    void ShowAchievements() override;

    void OpenSavedGame(const std::string& name, DataSource source, ConflictResolutionStrategy strategy,
                       Opened completion) override;
    void ReadSavedData(const SavedGameHandle& handle, Read completion) override;
    void CommitUpdate(const SavedGameHandle& handle, const std::string& description, std::vector<std::uint8_t> bytes,
                      Opened completion) override;

    // Delivers the completions that are due.
    void Input(World&) override;

    // Pictures of the screens; plain colours without them.
    void SetLook(ServicesOverlay::Look look) { overlay.SetLook(std::move(look)); }
    bool IsScreenShown() const { return overlay.IsShown(); }
    std::size_t PendingCompletions() const { return queue.size(); }
    ServicesDatabase& Database() { return db; }
    const ServicesSettings& Settings() const { return settings; }

private:
    struct Pending {
        double due;
        std::uint64_t order;
        std::function<void()> run;
    };

    void Later(std::function<void()> run);
    void Debug(const std::string& line) const;
    void ShowSignInSheet();
    void FinishSignIn(bool success);
    // Why a request cannot be served now, or empty.
    std::string RefuseAchievement(const std::string& achievementId) const;

    World& world;
    ServicesSettings settings;
    ServicesDatabase db;
    ServicesOverlay overlay;
    std::vector<Pending> queue;
    std::uint64_t posted = 0;
    std::vector<Done> waitingForSheet;
    bool savedGames = false;
    bool debugLogging = false;
    bool activated = false;
    bool signedIn = false;
};

}  // namespace platform
