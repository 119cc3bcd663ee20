#pragma once

#include "platform/core/frame_hook.hpp"
#include "platform/services/game_services.hpp"
#include "platform/services/services_backend.hpp"
#include "platform/services/services_overlay.hpp"
#include "platform/services/services_settings.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The game-services platform as the game sees it, the same over every backend: the sign-in flow (one
// request at a time, everyone waiting told how it ends), the rules that refuse a request and the log
// lines that say why, the queue that delivers every completion in the Input phase of a frame after the
// backend's latency, and the leaderboard and achievements screens. What differs from one place that
// keeps the player's data to another is the ServicesBackend's.
class GameServicesFront : public GameServices, public FrameHook {
public:
    GameServicesFront(World& world, ServicesSettings settings, std::unique_ptr<ServicesBackend> backend);
    ~GameServicesFront() override;
    GameServicesFront(const GameServicesFront&) = delete;
    GameServicesFront& operator=(const GameServicesFront&) = delete;

    void Configure(bool savedGames) override { this->savedGames = savedGames; }
    void SetDebugLogging(bool on) override { debugLogging = on; }
    void Activate() override;

    void Authenticate(Done completion) override;
    bool IsAuthenticated() const override { return signedIn; }
    std::string PlayerName() const override;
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

    // Delivers what the backend has received and the completions that are due.
    void Input(World&) override;

    // Pictures of the screens; plain colours without them.
    void SetLook(ServicesOverlay::Look look) { overlay.SetLook(std::move(look)); }
    bool IsScreenShown() const { return overlay.IsShown(); }
    // Requests not yet answered and completions not yet delivered.
    std::size_t PendingCompletions() const { return queue.size() + backend->Outstanding(); }
    const ServicesSettings& Settings() const { return settings; }

    // For the backend: ------------------------------------------------------------------------------
    World& GetWorld() { return world; }
    ServicesOverlay& Overlay() { return overlay; }
    // Runs `run` in the Input phase of the first frame at least `delay` seconds of unscaled time from
    // now, never in the frame that is running it: in order of due time, then of posting.
    void Post(double delay, std::function<void()> run);
    // A line for the log when debug logging is on, after "GameServices: ".
    void Debug(const std::string& line) const;
    // A new screen or sheet is about to be shown; what was asked for an older one is dropped.
    std::uint64_t NewScreen() { return ++screensShown; }
    bool IsShowing(std::uint64_t screen) const { return screen == screensShown && overlay.IsShown(); }
    // The backend no longer accepts this device's account: signed out, without asking.
    void SignedOutByBackend();

protected:
    ServicesBackend& Backend() { return *backend; }
    const ServicesBackend& Backend() const { return *backend; }

private:
    struct Pending {
        double due;
        std::uint64_t order;
        std::function<void()> run;
    };

    // Delivers `completion(arguments...)` after the backend's latency.
    void Refuse(Done completion);
    void FinishSignIn(bool success);
    // Why a request cannot be made now whatever it is for, or empty.
    std::string RefuseAny() const;
    ServicesOverlay::Button CloseButton();
    // Shows the list at once when its rows came during the call, else shows it loading and then the rows
    // when they come, if the screen is still shown.
    void ShowRowsWhenReady(std::uint64_t screen, bool answeredInCall, const std::string& title,
                           const std::vector<ServicesOverlay::Row>& rows, std::optional<ServicesOverlay::Button> extra);

    World& world;
    ServicesSettings settings;
    ServicesOverlay overlay;
    std::vector<Pending> queue;
    std::uint64_t posted = 0;
    std::vector<Done> waitingForSignIn;
    std::uint64_t screensShown = 0;
    bool asking = false;
    bool signedIn = false;
    bool savedGames = false;
    bool debugLogging = false;
    bool activated = false;
    // Last, so that it goes first: nothing it still holds arrives while the rest is taken apart.
    std::unique_ptr<ServicesBackend> backend;
};

}  // namespace platform
