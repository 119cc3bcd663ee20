/*
 * Answers the game-services requests from a local database, posting most of them to the front so
 * that they complete after the configured latency. The database call sits inside the posted
 * function, so such a request touches the data when it completes, not when it is made;
 * ReadLeaderboard and ReadAchievements instead call back before they return. The Refuse methods
 * only judge a request and change nothing. Posted functions reach db and front through this, so
 * Attach must come before the first request and the backend must outlive what it has posted.
 */
#include "platform/services/sqlite_services_backend.hpp"

#include "platform/core/world.hpp"
#include "platform/device/system_texts.hpp"
#include "platform/services/game_services_front.hpp"

#include <ctime>
#include <utility>

namespace platform {

double SqliteServicesBackend::Latency() const { return front->Settings().LatencySeconds(); }

void SqliteServicesBackend::SignIn(Done done) {
    // An account remembered by an earlier sign-in gets its answer without the sheet; SignOut
    // clears that mark, so the next SignIn asks again.
    if (db.AccountRemembered()) {
        front->Post(Latency(), [done = std::move(done)] { done(true); });
        return;
    }
    // Kept in a member because the answer comes from a button, long after this call returns. There
    // is one slot, so one sign-in at a time can wait for the sheet.
    signingIn = std::move(done);
    ShowSignInSheet();
}

void SqliteServicesBackend::ShowSignInSheet() {
    const SystemTexts texts = SystemTexts::Of(front->GetWorld());
    // Both buttons end in FinishSignIn, which closes the sheet and answers the waiting callback.
    // The question shows the player's name in the device's language, unlike PlayerName, which
    // gives the English one.
    front->Overlay().ShowSheet(
        texts(SystemText::SignInTitle), texts(SystemText::SignInQuestion, {{"name", front->Settings().player.In(texts.language())}}),
        {"SignIn", texts(SystemText::SignInButton), [this] { FinishSignIn(true); }},
        ServicesOverlay::Button{"Cancel", texts(SystemText::Cancel), [this] { FinishSignIn(false); }});
}

void SqliteServicesBackend::FinishSignIn(bool success) {
    front->Overlay().Close();
    // The exchange empties signingIn at the press, not after the latency, so the slot is free for
    // a new sign-in while this answer is still on its way.
    front->Post(Latency(), [this, success, done = std::exchange(signingIn, nullptr)] {
        // Stored before done runs, so a callback that signs in again already finds the account
        // remembered.
        if (success) db.SetAccountRemembered(true);
        else front->Debug("sign-in cancelled");
        if (done) done(success);
    });
}

// The same English name ReportScore stores scores under, so it does not change with the device's
// language.
std::string SqliteServicesBackend::PlayerName() const { return front->Settings().player.english; }

bool SqliteServicesBackend::SignOut(bool) {
    db.SetAccountRemembered(false);
    return true;
}

std::string SqliteServicesBackend::RefuseScore(const std::string& leaderboardId, std::int64_t) const {
    // An empty text means the score is accepted. Only the identifier is judged, not the score.
    return front->Settings().FindLeaderboard(leaderboardId) ? "" : "no leaderboard \"" + leaderboardId + "\"";
}

std::string SqliteServicesBackend::RefuseAchievement(const std::string& achievementId) const {
    return front->Settings().FindAchievement(achievementId) ? "" : "no achievement \"" + achievementId + "\"";
}

void SqliteServicesBackend::ReportScore(const std::string& leaderboardId, std::int64_t score, Reported done) {
    // The identifier is captured by value, because the caller's string may be gone when this runs.
    front->Post(Latency(), [this, leaderboardId, score, done = std::move(done)] {
        done(db.ReportScore(leaderboardId, front->Settings().player.english, score), std::nullopt);
    });
}

void SqliteServicesBackend::Unlock(const std::string& achievementId, Done done) {
    front->Post(Latency(), [this, achievementId, done = std::move(done)] { done(db.Unlock(achievementId)); });
}

void SqliteServicesBackend::Increment(const std::string& achievementId, std::int32_t steps, Done done) {
    front->Post(Latency(), [this, achievementId, steps, done = std::move(done)] { done(db.Increment(achievementId, steps)); });
}

// The file answers at once, so the screen never shows itself loading. The account's scores are kept
// under its English name and shown under the one of the device's language.
void SqliteServicesBackend::ReadLeaderboard(const std::string& leaderboardId, Standings done) {
    const TranslatedText& player = front->Settings().player;
    const std::string shownName = player.In(SystemTexts::Of(front->GetWorld()).language());
    const auto scores = db.Scores(leaderboardId);
    std::vector<Standing> standings;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const bool own = scores[i].player == player.english;
        // The rank is the place in the order db.Scores returns: index 0 becomes rank 1, and two
        // equal scores still get different ranks. Other players' names are shown as stored.
        standings.push_back({static_cast<std::int64_t>(i + 1), own ? shownName : scores[i].player, scores[i].score, own});
    }
    done(std::move(standings));
}

void SqliteServicesBackend::ReadAchievements(Unlocked done) {
    std::set<std::string> unlocked;
    // Walks the configured achievements and asks the database about each, so one that was unlocked
    // but is no longer configured is left out.
    for (const ServicesSettings::Entry& a : front->Settings().achievements)
        if (db.AchievementState(a.id).unlocked) unlocked.insert(a.id);
    done(std::move(unlocked));
}

SavedGameStatus SqliteServicesBackend::RefuseOpen(DataSource source) const {
    // Refuses only when both hold: the front is unreachable and the caller insists on the network.
    // Offline with another source still gives Success.
    return !front->IsReachable() && source == DataSource::ReadNetworkOnly ? SavedGameStatus::TimeoutError : SavedGameStatus::Success;
}

SavedGameStatus SqliteServicesBackend::RefuseCommit() const {
    // Stricter than RefuseOpen: a commit has no cached alternative, so being unreachable is enough
    // to refuse it.
    return front->IsReachable() ? SavedGameStatus::Success : SavedGameStatus::TimeoutError;
}

// The data source is not used here; RefuseOpen is the method that weighs it.
void SqliteServicesBackend::Open(const std::string& name, DataSource, ConflictResolutionStrategy strategy, Opened done) {
    front->Post(Latency(), [this, name, strategy, done = std::move(done)] {
        std::optional<SavedGameHandle> handle = db.Open(name, strategy);
        if (handle) done(SavedGameStatus::Success, *handle);
        else done(SavedGameStatus::InternalError, {});
    });
}

void SqliteServicesBackend::ReadData(const SavedGameHandle& handle, Read done) {
    front->Post(Latency(), [this, handle, done = std::move(done)] {
        std::optional<std::vector<std::uint8_t>> bytes = db.Read(handle);
        if (bytes) done(SavedGameStatus::Success, std::move(*bytes));
        else done(SavedGameStatus::InternalError, {});
    });
}

void SqliteServicesBackend::Commit(const SavedGameHandle& handle, const std::string& description,
                                   std::vector<std::uint8_t> bytes, Committed done) {
    // As the online backend does: how long this start of the game has run, so that UseLongestPlaytime
    // picks the device that played longer.
    const auto playedMillis = static_cast<std::int64_t>(front->GetWorld().time.unscaledTime * 1000.0);
    front->Post(Latency(), [this, handle, description, playedMillis, bytes = std::move(bytes), done = std::move(done)] {
        // The commit's date, unlike the played time, is taken when the request completes. If the
        // commit fails, the caller gets back the handle it passed in.
        std::optional<SavedGameHandle> committed = db.Commit(handle, description, bytes, std::time(nullptr), playedMillis);
        if (committed) done(SavedGameStatus::Success, *committed, false);
        else done(SavedGameStatus::InternalError, handle, false);
    });
}

}  // namespace platform
