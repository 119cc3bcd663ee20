#pragma once

#include "platform/core/component.hpp"
#include "platform/core/notification.hpp"
#include "platform/core/ref.hpp"
#include "platform/services/game_services.hpp"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {
template <class T>
class TypeBuilder;
class World;
}  // namespace platform

namespace game {

// The game's one gateway to the game-services platform: configures and activates it, signs in and out
// (remembering in "login" whether to sign in by itself at the next start), reports scores, and starts
// cloud saves and loads of the record only while a user is signed in. It keeps no sign-in state of its
// own: the platform is always asked. Of the run it hears the start (a load), a new best (a save, then
// the report), the run's end and an earned reward (a save).
class PlayGamesScript : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<PlayGamesScript>& t);

    // Set at the gateway's start.
    static inline platform::Ref<PlayGamesScript> Instance;

    bool enableSaveGame = false;
    std::string cloudSaveName;
    platform::DataSource dataSource = platform::DataSource::ReadCacheOrNetwork;
    platform::ConflictResolutionStrategy conflictStrategy = platform::ConflictResolutionStrategy::UseLongestPlaytime;
    std::string leaderboard;

    // Raised when a sign-in of the form without callbacks (the automatic one at the start) completes
    // with a user signed in.
    platform::Notification<> OnSignedInAutomatically;

    void OnCreate() override;
    void Start() override;
    // Retries an automatic sign-in that could not be asked for while the server could not be reached.
    void Update(float dt) override;

    // Asks to sign in; "login" becomes 1 at once, whatever comes of it. A success is told through
    // OnSignedInAutomatically. Asked while the server cannot be reached, it is asked again as soon as
    // the server answers.
    void SignIn();
    // Asks to sign in; on success "login" becomes 1 and onSuccess runs. When the request cannot be made
    // at all, the failure is logged and onFailure runs. A sign-in that completes without success (the
    // player cancelled) runs neither.
    void SignIn(std::function<void()> onSuccess, std::function<void()> onFailure);
    // Only while a user is signed in: signs out, then "login" becomes 0.
    void SignOut();
    bool IsUserLoggedIn() const;

    void AddScore(std::int32_t score);
    static void AddScoreToLeaderboard(platform::World& world, const std::string& leaderboardId, std::int64_t score);
    static void UnlockAchievement(platform::World& world, const std::string& achievementId);
    // The same, with the platform's answer: whether it took the unlock.
    static void UnlockAchievement(platform::World& world, const std::string& achievementId,
                                  std::function<void(bool)> done);
    static void IncrementAchievement(platform::World& world, const std::string& achievementId, std::int32_t steps);

    // The platform's own screens.
    void ShowLeaderboards();
    void ShowAchievements();

    // Opens the configured saved game and hands the platform's completion on.
    void OpenCloudSave(platform::GameServices::Opened completion);
    // Cloud save and load of the record; nothing while no user is signed in.
    void Save();
    void Load();

    void AfterSave(platform::SavedGameStatus status);
    void AfterLoad(platform::SavedGameStatus status);

private:
    platform::GameServices& Services() const;
    bool IsInstance() const;
    void WriteFirstRunKeys();

    bool signInWhenReachable = false;
};

}  // namespace game
