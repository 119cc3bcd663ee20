/*
 * Connects the game to the platform's game services: sign-in, cloud saves, leaderboards and
 * achievements. Run events reach it from its creation, but it acts on them only once Start has
 * made it the Instance. Cloud work passes to SaveManager and only for a signed-in player, while
 * the stored login key decides whether the next start signs in by itself. An automatic sign-in
 * that found the server unreachable is repeated from Update.
 */
#include "persistence/play_games_script.hpp"

#include "events/run_events.hpp"
#include "persistence/preference_keys.hpp"
#include "persistence/save_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/store/preference_store.hpp"

namespace game {

using platform::GameServices;
using platform::PreferenceStore;
using platform::SavedGameStatus;

void PlayGamesScript::Describe(platform::TypeBuilder<PlayGamesScript>& t) {
    // SignIn has two overloads, so the cast is needed to pick the one without arguments.
    t.Field("enableSaveGame", &PlayGamesScript::enableSaveGame)
        .Field("cloudSaveName", &PlayGamesScript::cloudSaveName)
        .Field("dataSource", &PlayGamesScript::dataSource)
        .Field("conflictStrategy", &PlayGamesScript::conflictStrategy)
        .Field("leaderboard", &PlayGamesScript::leaderboard)
        .Handler("SignIn", static_cast<void (PlayGamesScript::*)()>(&PlayGamesScript::SignIn))
        .Handler("SignOut", &PlayGamesScript::SignOut)
        .Handler("Save", &PlayGamesScript::Save)
        .Handler("Load", &PlayGamesScript::Load)
        .Handler("ShowLeaderboards", &PlayGamesScript::ShowLeaderboards)
        .Handler("ShowAchievements", &PlayGamesScript::ShowAchievements);
}

GameServices& PlayGamesScript::Services() const { return GameServices::Of(world()); }

// Subscribed from its creation, as the record is, and answering only while it is the Instance: the
// calls went to the Instance, whichever gateway that was, and to none before one had started.
void PlayGamesScript::OnCreate() {
    RunEvents& events = RunEvents::Of(world());
    events.runStarting.Subscribe(*this, [this] {
        if (IsInstance()) Load();
    });
    events.newBest.Subscribe(*this, [this](std::int32_t best) {
        if (!IsInstance()) return;
        // Save checks the sign-in itself, so the event handlers need no such check.
        Save();
        AddScore(best);
    });
    events.runOver.Subscribe(*this, [this] {
        if (IsInstance()) Save();
    });
    events.rewardEarned.Subscribe(*this, [this] {
        if (IsInstance()) Save();
    });
}

bool PlayGamesScript::IsInstance() const { return Instance.get() == this; }

void PlayGamesScript::Start() {
    // The last one started takes over, and the handlers of an earlier one fall silent through
    // IsInstance.
    Instance = this;
    // Must come before the log line below, which reads the tutorial key written here on a first
    // run.
    WriteFirstRunKeys();
    GameServices& services = Services();
    services.Configure(enableSaveGame);
    services.SetDebugLogging(true);
    services.Activate();
    platform::Log::Info(PreferenceStore::Of(world()).GetString(keys::kTutorial));
    // Looked up just once: a SaveManager that appears after this Start is not subscribed to.
    if (SaveManager::instance) {
        SaveManager::instance->OnSave.Subscribe(*this, [this](SavedGameStatus s) { AfterSave(s); });
        SaveManager::instance->OnLoad.Subscribe(*this, [this](SavedGameStatus s) { AfterLoad(s); });
    }
    // A missing key reads as 0, so nobody is signed in automatically until a sign-in has stored 1.
    if (PreferenceStore::Of(world()).GetInt(keys::kLogin, 0) == 1) SignIn();
}

// Only absent keys are written, so later starts keep the player's progress.
void PlayGamesScript::WriteFirstRunKeys() {
    PreferenceStore& store = PreferenceStore::Of(world());
    if (!store.HasKey(keys::kTutorial)) store.SetString(keys::kTutorial, choices::kNoTutorialSteps);
    if (!store.HasKey(keys::kIsFirstTime)) store.SetInt(keys::kIsFirstTime, 1);
}

// The automatic form: remembered at once, whatever comes of it.
void PlayGamesScript::SignIn() {
    // The answer may arrive after this component is gone; the Ref is then empty and the answer is
    // dropped.
    platform::Ref<PlayGamesScript> self(this);
    try {
        Services().Authenticate([self](bool success) {
            if (success && self) self->OnSignedInAutomatically.Raise();
        });
    } catch (const platform::SignInUnavailable& e) {
        platform::Log::Info(std::string("PlayGamesScript: automatic sign-in failed: ") + e.what());
        // A server that cannot be reached now may answer later in the same start; the remembered
        // account then signs in without waiting for the next start.
        signInWhenReachable = !Services().IsReachable();
    }
    // Stands outside the try so that it also runs after a failure: Update repeats the sign-in only
    // while this key is 1.
    PreferenceStore::Of(world()).SetInt(keys::kLogin, 1);
}

void PlayGamesScript::Update(float) {
    if (!signInWhenReachable || !IsInstance() || !Services().IsReachable()) return;
    // Cleared before SignIn, which may set it again if the server is lost once more; clearing it
    // afterwards would cancel that next attempt.
    signInWhenReachable = false;
    // Not after a sign-out or a sign-in made meanwhile.
    if (PreferenceStore::Of(world()).GetInt(keys::kLogin, 0) == 1 && !IsUserLoggedIn()) SignIn();
}

// Unlike the automatic form, this stores the login key only on success, and before onSuccess runs.
// It never arms the later retry. onFailure answers SignInUnavailable alone; a false result calls
// neither callback.
void PlayGamesScript::SignIn(std::function<void()> onSuccess, std::function<void()> onFailure) {
    platform::Ref<PlayGamesScript> self(this);
    try {
        Services().Authenticate([self, onSuccess = std::move(onSuccess)](bool success) {
            if (!success || !self) return;
            PreferenceStore::Of(self->world()).SetInt(keys::kLogin, 1);
            if (onSuccess) onSuccess();
        });
    } catch (const platform::SignInUnavailable& e) {
        platform::Log::Warning(std::string("PlayGamesScript: sign-in failed: ") + e.what());
        if (onFailure) onFailure();
    }
}

void PlayGamesScript::SignOut() {
    // Comes before the signed-in check, so signing out also cancels a retry still waiting for the
    // server.
    signInWhenReachable = false;
    if (!IsUserLoggedIn()) return;
    Services().SignOut();
    PreferenceStore::Of(world()).SetInt(keys::kLogin, 0);
}

bool PlayGamesScript::IsUserLoggedIn() const { return Services().IsAuthenticated(); }

void PlayGamesScript::AddScore(std::int32_t score) { AddScoreToLeaderboard(world(), leaderboard, score); }

void PlayGamesScript::AddScoreToLeaderboard(platform::World& world, const std::string& leaderboardId,
                                            std::int64_t score) {
    // The result is ignored, so a score that was not accepted is not sent again from here.
    GameServices::Of(world).ReportScore(leaderboardId, score, [](bool) {});
}

void PlayGamesScript::UnlockAchievement(platform::World& world, const std::string& achievementId) {
    GameServices::Of(world).ReportProgress(achievementId, 100.0, [](bool) {});
}

// This form hands the result to the caller, where the shorter one discards it.
void PlayGamesScript::UnlockAchievement(platform::World& world, const std::string& achievementId,
                                        std::function<void(bool)> done) {
    GameServices::Of(world).ReportProgress(achievementId, 100.0, std::move(done));
}

void PlayGamesScript::IncrementAchievement(platform::World& world, const std::string& achievementId,
                                           std::int32_t steps) {
    GameServices::Of(world).IncrementAchievement(achievementId, steps, [](bool) {});
}

void PlayGamesScript::ShowLeaderboards() { Services().ShowLeaderboards(); }
void PlayGamesScript::ShowAchievements() { Services().ShowAchievements(); }

void PlayGamesScript::OpenCloudSave(GameServices::Opened completion) {
    Services().OpenSavedGame(cloudSaveName, dataSource, conflictStrategy, std::move(completion));
}

// Does nothing when signed out or without a SaveManager, so it can be called at any moment of a
// run.
void PlayGamesScript::Save() {
    if (IsUserLoggedIn() && SaveManager::instance) SaveManager::instance->SaveToCloud();
}

void PlayGamesScript::Load() {
    if (IsUserLoggedIn() && SaveManager::instance) SaveManager::instance->LoadFromCloud();
}

void PlayGamesScript::AfterSave(SavedGameStatus) {}
void PlayGamesScript::AfterLoad(SavedGameStatus) {}

}  // namespace game
