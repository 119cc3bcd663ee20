#include "platform/services/local_game_services.hpp"

#include "platform/core/connectivity.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/core/world.hpp"
#include "platform/device/system_texts.hpp"

#include <algorithm>
#include <ctime>

namespace platform {

LocalGameServices::LocalGameServices(World& world, ServicesSettings settings, const std::filesystem::path& file)
    : world(world), settings(std::move(settings)), db(file), overlay(world, {}) {
    world.AddHook(*this);
}

LocalGameServices::~LocalGameServices() { world.RemoveHook(*this); }

void LocalGameServices::Configure(bool withSavedGames) { savedGames = withSavedGames; }

bool LocalGameServices::IsReachable() const {
    const auto* connectivity = world.FindService<Connectivity>();
    return !(connectivity && connectivity->offline);
}

void LocalGameServices::Debug(const std::string& line) const {
    if (debugLogging) Log::Info("GameServices: " + line);
}

void LocalGameServices::Later(std::function<void()> run) {
    queue.push_back({world.time.unscaledTime + settings.LatencySeconds(), posted++, std::move(run)});
}

// In order of due time, then of request. A completion may ask for more; those wait for their own time.
void LocalGameServices::Input(World&) {
    const double now = world.time.unscaledTime + kTimeTolerance;
    std::vector<Pending> due;
    auto split = std::stable_partition(queue.begin(), queue.end(), [now](const Pending& p) { return p.due > now; });
    std::move(split, queue.end(), std::back_inserter(due));
    queue.erase(split, queue.end());
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (Pending& p : due) p.run();
}

void LocalGameServices::Authenticate(Done completion) {
    if (!activated) throw SignInUnavailable("the game-services platform is not activated");
    if (!IsReachable()) throw SignInUnavailable(kOfflineReason);
    if (signedIn) {
        Later([completion = std::move(completion)] { completion(true); });
        return;
    }
    if (db.AccountRemembered()) {
        Later([this, completion = std::move(completion)] {
            signedIn = true;
            Debug("signed in as " + settings.player.english);
            completion(true);
        });
        return;
    }
    waitingForSheet.push_back(std::move(completion));
    if (waitingForSheet.size() == 1) ShowSignInSheet();
}

void LocalGameServices::ShowSignInSheet() {
    const SystemTexts texts = SystemTexts::Of(world);
    const std::string name = settings.player.In(texts.language());
    overlay.ShowSheet(texts(SystemText::SignInTitle), texts(SystemText::SignInQuestion, {{"name", name}}),
                      {"SignIn", texts(SystemText::SignInButton), [this] { FinishSignIn(true); }},
                      ServicesOverlay::Button{"Cancel", texts(SystemText::Cancel), [this] { FinishSignIn(false); }});
}

void LocalGameServices::FinishSignIn(bool success) {
    overlay.Close();
    std::vector<Done> waiting;
    waiting.swap(waitingForSheet);
    Later([this, success, waiting = std::move(waiting)] {
        if (success) {
            signedIn = true;
            db.SetAccountRemembered(true);
            Debug("signed in as " + settings.player.english);
        } else {
            Debug("sign-in cancelled");
        }
        for (const Done& done : waiting) done(success);
    });
}

void LocalGameServices::SignOut() {
    signedIn = false;
    db.SetAccountRemembered(false);
    Debug("signed out");
}

void LocalGameServices::ReportScore(const std::string& leaderboardId, std::int64_t score, Done completion) {
    std::string refusal = !signedIn                                   ? "no user is signed in"
                          : !IsReachable()                            ? kOfflineReason
                          : !settings.FindLeaderboard(leaderboardId) ? "no leaderboard \"" + leaderboardId + "\""
                                                                      : "";
    if (!refusal.empty()) {
        Log::Info("GameServices: score " + std::to_string(score) + " refused: " + refusal);
        Later([completion = std::move(completion)] { completion(false); });
        return;
    }
    Later([this, leaderboardId, score, completion = std::move(completion)] {
        const bool stored = db.ReportScore(leaderboardId, settings.player.english, score);
        Debug("score " + std::to_string(score) + " reported to " + leaderboardId);
        completion(stored);
    });
}

std::string LocalGameServices::RefuseAchievement(const std::string& achievementId) const {
    if (!signedIn) return "no user is signed in";
    if (!IsReachable()) return kOfflineReason;
    if (!settings.FindAchievement(achievementId)) return "no achievement \"" + achievementId + "\"";
    return "";
}

void LocalGameServices::ReportProgress(const std::string& achievementId, double progress, Done completion) {
    if (std::string refusal = RefuseAchievement(achievementId); !refusal.empty()) {
        Log::Info("GameServices: achievement progress refused: " + refusal);
        Later([completion = std::move(completion)] { completion(false); });
        return;
    }
    Later([this, achievementId, progress, completion = std::move(completion)] {
        completion(progress >= 100.0 ? db.Unlock(achievementId) : true);
    });
}

void LocalGameServices::IncrementAchievement(const std::string& achievementId, std::int32_t steps, Done completion) {
    if (std::string refusal = RefuseAchievement(achievementId); !refusal.empty() || steps <= 0) {
        Log::Info("GameServices: achievement increment refused: " + (refusal.empty() ? "steps must be positive" : refusal));
        Later([completion = std::move(completion)] { completion(false); });
        return;
    }
    Later([this, achievementId, steps, completion = std::move(completion)] {
        completion(db.Increment(achievementId, steps));
    });
}

void LocalGameServices::ShowLeaderboards() {
    if (!signedIn || !IsReachable()) {
        Log::Info(std::string("GameServices: cannot show the leaderboard: ") + (signedIn ? kOfflineReason : "no user is signed in"));
        return;
    }
    const SystemTexts texts = SystemTexts::Of(world);
    std::vector<ServicesOverlay::Row> rows;
    for (const ServicesSettings::Entry& board : settings.leaderboards) {
        if (settings.leaderboards.size() > 1) rows.push_back({board.name.In(texts.language()), "", false});
        const auto scores = db.Scores(board.id);
        for (std::size_t i = 0; i < scores.size(); ++i) {
            const bool own = scores[i].player == settings.player.english;
            rows.push_back({std::to_string(i + 1) + ". " + (own ? settings.player.In(texts.language()) : scores[i].player),
                            std::to_string(scores[i].score), own});
        }
        if (scores.empty()) rows.push_back({texts(SystemText::NoScores), "", false});
    }
    const std::string title =
        settings.leaderboards.size() == 1 ? settings.leaderboards[0].name.In(texts.language()) : texts(SystemText::Leaderboards);
    overlay.ShowList(title, rows, {"Close", texts(SystemText::Close), [this] { overlay.Close(); }});
}

void LocalGameServices::ShowAchievements() {
    if (!signedIn || !IsReachable()) {
        Log::Info(std::string("GameServices: cannot show the achievements: ") + (signedIn ? kOfflineReason : "no user is signed in"));
        return;
    }
    const SystemTexts texts = SystemTexts::Of(world);
    std::vector<ServicesOverlay::Row> rows;
    for (const ServicesSettings::Entry& a : settings.achievements)
        rows.push_back({a.name.In(texts.language()), texts(db.AchievementState(a.id).unlocked ? SystemText::Unlocked : SystemText::Locked),
                        false, a.description.In(texts.language())});
    if (rows.empty()) rows.push_back({texts(SystemText::NoAchievements), "", false});
    overlay.ShowList(texts(SystemText::Achievements), rows, {"Close", texts(SystemText::Close), [this] { overlay.Close(); }});
}

void LocalGameServices::OpenSavedGame(const std::string& name, DataSource source, ConflictResolutionStrategy strategy,
                                      Opened completion) {
    // Offline, the device's own copy still serves an open that may read the cache.
    const SavedGameStatus refusal = !savedGames || name.empty()                                ? SavedGameStatus::BadInputError
                                    : !signedIn                                               ? SavedGameStatus::AuthenticationError
                                    : !IsReachable() && source == DataSource::ReadNetworkOnly ? SavedGameStatus::TimeoutError
                                                                                               : SavedGameStatus::Success;
    Later([this, name, strategy, refusal, completion = std::move(completion)] {
        if (refusal != SavedGameStatus::Success) {
            Debug("cannot open the saved game \"" + name + "\": " + ToString(refusal));
            completion(refusal, {});
            return;
        }
        std::optional<SavedGameHandle> handle = db.Open(name, strategy);
        if (handle) completion(SavedGameStatus::Success, *handle);
        else completion(SavedGameStatus::InternalError, {});
    });
}

void LocalGameServices::ReadSavedData(const SavedGameHandle& handle, Read completion) {
    const SavedGameStatus refusal = !handle.IsOpen() ? SavedGameStatus::BadInputError
                                    : !signedIn     ? SavedGameStatus::AuthenticationError
                                                    : SavedGameStatus::Success;
    Later([this, handle, refusal, completion = std::move(completion)] {
        if (refusal != SavedGameStatus::Success) {
            completion(refusal, {});
            return;
        }
        std::optional<std::vector<std::uint8_t>> bytes = db.Read(handle);
        if (bytes) completion(SavedGameStatus::Success, std::move(*bytes));
        else completion(SavedGameStatus::InternalError, {});
    });
}

void LocalGameServices::CommitUpdate(const SavedGameHandle& handle, const std::string& description,
                                     std::vector<std::uint8_t> bytes, Opened completion) {
    const SavedGameStatus refusal = !handle.IsOpen() ? SavedGameStatus::BadInputError
                                    : !signedIn     ? SavedGameStatus::AuthenticationError
                                    : !IsReachable() ? SavedGameStatus::TimeoutError
                                                     : SavedGameStatus::Success;
    Later([this, handle, description, refusal, bytes = std::move(bytes), completion = std::move(completion)] {
        if (refusal != SavedGameStatus::Success) {
            Debug("cannot commit the saved game \"" + handle.name + "\": " + ToString(refusal));
            completion(refusal, handle);
            return;
        }
        std::optional<SavedGameHandle> committed = db.Commit(handle, description, bytes, std::time(nullptr));
        if (!committed) {
            completion(SavedGameStatus::InternalError, handle);
            return;
        }
        Debug("saved game \"" + handle.name + "\" committed as version " + std::to_string(committed->version));
        completion(SavedGameStatus::Success, *committed);
    });
}

}  // namespace platform
