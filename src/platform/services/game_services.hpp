#pragma once

#include "platform/services/saved_game.hpp"
#include "platform/services/services_settings.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

class World;

// Thrown by Authenticate when the request cannot be made at all (the platform is offline or was not
// activated); no completion follows.
struct SignInUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The game-services platform: sign-in, one leaderboard, achievements and saved games. Every operation
// returns at once and its completion arrives later, on the main thread, during a frame; the caller never
// waits for one. A networked platform can take the local one's place behind this interface.
class GameServices {
public:
    virtual ~GameServices() = default;

    using Done = std::function<void(bool success)>;
    using Opened = std::function<void(SavedGameStatus, SavedGameHandle)>;
    using Read = std::function<void(SavedGameStatus, std::vector<std::uint8_t>)>;

    // The world's platform: BuildWorld makes it; a world made by hand gets the local platform with
    // the default settings at its first use.
    static GameServices& Of(World& world);
    // Makes the world's platform from the "services" section: the online one at `url` when it is given
    // (the command line's choice; empty: the device's own), else at the section's address, else the
    // device's own.
    static GameServices& Create(World& world, ServicesSettings settings, const std::optional<std::string>& url);
    // Makes `platform` the world's platform, in place of the one it had, if any.
    static GameServices& Install(World& world, std::unique_ptr<GameServices> platform);

    virtual void Configure(bool savedGames) = 0;
    virtual void SetDebugLogging(bool on) = 0;
    virtual void Activate() = 0;

    // Completes with true only when a user is signed in; throws SignInUnavailable when it cannot ask.
    virtual void Authenticate(Done completion) = 0;
    virtual bool IsAuthenticated() const = 0;
    // The signed-in player's name as the platform's own screens show it; empty while nobody is signed in.
    virtual std::string PlayerName() const { return {}; }
    virtual void SignOut() = 0;
    // Whether the platform can be reached now.
    virtual bool IsReachable() const = 0;
    // What a platform that cannot be reached says when an operation cannot go ahead.
    static constexpr const char* kOfflineReason = "the game-services platform cannot be reached";

    virtual void ReportScore(const std::string& leaderboardId, std::int64_t score, Done completion) = 0;
    virtual void ReportProgress(const std::string& achievementId, double progress, Done completion) = 0;
    virtual void IncrementAchievement(const std::string& achievementId, std::int32_t steps, Done completion) = 0;
    virtual void ShowLeaderboards() = 0;
    virtual void ShowAchievements() = 0;

    // A missing game is created empty. Conflicting versions are settled by the strategy.
    virtual void OpenSavedGame(const std::string& name, DataSource source, ConflictResolutionStrategy strategy,
                               Opened completion) = 0;
    virtual void ReadSavedData(const SavedGameHandle& handle, Read completion) = 0;
    virtual void CommitUpdate(const SavedGameHandle& handle, const std::string& description,
                              std::vector<std::uint8_t> bytes, Opened completion) = 0;
};

}  // namespace platform
