/*
 * Checks each request against the sign-in, reachability and backend rules, then either passes it
 * to the backend or queues a refusal. Input, the frame hook, polls the backend first and then runs
 * the queued callbacks that have come due. Authenticate needs Activate first, and scores,
 * achievements, saved games and the list screens need the sign-in that FinishSignIn records. The
 * two list screens gather the backend's answers and draw them only while their screen number is
 * still the newest.
 */
#include "platform/services/game_services_front.hpp"

#include "platform/core/connectivity.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/core/world.hpp"
#include "platform/device/system_texts.hpp"

#include <algorithm>
#include <iterator>
#include <memory>

namespace platform {

namespace {

constexpr const char* kNoUser = "no user is signed in";

}  // namespace

// The parameter `backend` is empty after the move, hence `this->backend` in the body. The backend
// is attached before the hook is added, so the first Input polls a backend that already has its
// front.
GameServicesFront::GameServicesFront(World& world, ServicesSettings settings, std::unique_ptr<ServicesBackend> backend)
    : world(world), settings(std::move(settings)), overlay(world, {}), backend(std::move(backend)) {
    this->backend->Attach(*this);
    world.AddHook(*this, FramePhase::Services);
}

// The hook goes before the members are destroyed, so no frame can call Input on a front that is
// half gone.
GameServicesFront::~GameServicesFront() { world.RemoveHook(*this); }

void GameServicesFront::Activate() {
    activated = true;
    backend->Activate();
}

bool GameServicesFront::IsReachable() const {
    const auto* connectivity = world.FindService<Connectivity>();
    return backend->Reachable() && !(connectivity && connectivity->offline);
}

void GameServicesFront::Debug(const std::string& line) const {
    if (debugLogging) Log::Info("GameServices: " + line);
}

void GameServicesFront::Post(double delay, std::function<void()> run) {
    // `posted` breaks ties: two refusals made in one frame with the same latency get the same
    // `due`, and the lower number runs first.
    queue.push_back({world.time.unscaledTime + delay, posted++, std::move(run)});
}

// Queued even at zero latency, so the completion never runs before the refused request has
// returned.
void GameServicesFront::Refuse(Done completion) {
    Post(backend->Latency(), [completion = std::move(completion)] { completion(false); });
}

// In order of due time, then of posting. A completion may post more; those wait for their own time.
void GameServicesFront::Input(World&) {
    backend->Poll();
    const double now = world.time.unscaledTime + kTimeTolerance;
    // Due entries are moved out of `queue` before any runs, because a callback may call Post and
    // grow that vector. At time 5.0 with entries due at 5.0, 9.0 and 4.8, the partition keeps 9.0
    // in `queue`, and the sort then runs 4.8 before 5.0.
    std::vector<Pending> due;
    auto split = std::stable_partition(queue.begin(), queue.end(), [now](const Pending& p) { return p.due > now; });
    std::move(split, queue.end(), std::back_inserter(due));
    queue.erase(split, queue.end());
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (Pending& p : due) p.run();
}

void GameServicesFront::Authenticate(Done completion) {
    if (!activated) throw SignInUnavailable("the game-services platform is not activated");
    if (!IsReachable()) throw SignInUnavailable(kOfflineReason);
    if (signedIn) {
        Post(backend->Latency(), [completion = std::move(completion)] { completion(true); });
        return;
    }
    waitingForSignIn.push_back(std::move(completion));
    if (asking) return;  // everyone waiting hears how the one sign-in ends
    // Set before SignIn is called, so that an answer given inside that call can clear it and is
    // not overwritten afterwards.
    asking = true;
    backend->SignIn([this](bool success) { FinishSignIn(success); });
}

// Both flags are updated and the list is swapped out before anyone is told. A completion that
// calls Authenticate again therefore sees the outcome, queuing a true after a success or starting
// a new request after a failure, and does not change the vector being walked.
void GameServicesFront::FinishSignIn(bool success) {
    asking = false;
    signedIn = success;
    if (success) Debug("signed in as " + backend->PlayerName());
    std::vector<Done> waiting;
    waiting.swap(waitingForSignIn);
    for (const Done& done : waiting) done(success);
}

// The device's own account goes by the configured name, in the device's language; an account the
// backend names otherwise (the server's) by that name.
std::string GameServicesFront::PlayerName() const {
    if (!signedIn) return "";
    const std::string name = backend->PlayerName();
    return name == settings.player.english ? settings.player.In(SystemTexts::Of(world).language()) : name;
}

void GameServicesFront::SignOut() {
    const bool wasSignedIn = signedIn;
    // Cleared before the backend is told; `wasSignedIn` carries the earlier state to it, and the
    // call is made even when nobody was signed in.
    signedIn = false;
    if (backend->SignOut(wasSignedIn)) Debug("signed out");
}

void GameServicesFront::SignedOutByBackend() {
    if (!signedIn) return;
    signedIn = false;
    Log::Info("GameServices: the server no longer accepts this device's account; signed out");
}

// The sign-in is tested first, so a signed-out player who is also offline gets the sign-in reason.
// Callers run their own checks only while the reason is still empty, so the first one found is the
// one logged.
std::string GameServicesFront::RefuseAny() const {
    if (!signedIn) return kNoUser;
    if (!IsReachable()) return kOfflineReason;
    return "";
}

void GameServicesFront::ReportScore(const std::string& leaderboardId, std::int64_t score, Done completion) {
    std::string refusal = RefuseAny();
    if (refusal.empty()) refusal = backend->RefuseScore(leaderboardId, score);
    if (!refusal.empty()) {
        Log::Info("GameServices: score " + std::to_string(score) + " refused: " + refusal);
        Refuse(std::move(completion));
        return;
    }
    // `best` serves the log alone: a score of 120 against a best of 150 adds "(best 150)" to the
    // line, while the caller hears just success or failure.
    backend->ReportScore(leaderboardId, score,
                         [this, leaderboardId, score, completion = std::move(completion)](bool success, std::optional<std::int64_t> best) {
                             if (success)
                                 Debug("score " + std::to_string(score) + " reported to " + leaderboardId +
                                       (best ? " (best " + std::to_string(*best) + ")" : ""));
                             completion(success);
                         });
}

void GameServicesFront::ReportProgress(const std::string& achievementId, double progress, Done completion) {
    std::string refusal = RefuseAny();
    if (refusal.empty()) refusal = backend->RefuseAchievement(achievementId);
    if (!refusal.empty()) {
        Log::Info("GameServices: achievement progress refused: " + refusal);
        Refuse(std::move(completion));
        return;
    }
    // Only whether an achievement is unlocked is kept; progress short of it changes nothing.
    if (progress < 100.0) {
        Post(backend->Latency(), [completion = std::move(completion)] { completion(true); });
        return;
    }
    backend->Unlock(achievementId, std::move(completion));
}

void GameServicesFront::IncrementAchievement(const std::string& achievementId, std::int32_t steps, Done completion) {
    std::string refusal = RefuseAny();
    if (refusal.empty()) refusal = backend->RefuseAchievement(achievementId);
    if (refusal.empty() && steps <= 0) refusal = "steps must be positive";
    if (!refusal.empty()) {
        Log::Info("GameServices: achievement increment refused: " + refusal);
        Refuse(std::move(completion));
        return;
    }
    backend->Increment(achievementId, steps, std::move(completion));
}

ServicesOverlay::Button GameServicesFront::CloseButton() {
    return {"Close", SystemTexts::Of(world)(SystemText::Close), [this] { overlay.Close(); }};
}

// An in-call answer is checked by number alone, not with IsShowing, because this screen is not on
// the overlay yet. `rows` and `extra` are used only in that case; the loading list has one row and
// the close button.
void GameServicesFront::ShowRowsWhenReady(std::uint64_t screen, bool answeredInCall, const std::string& title,
                                          const std::vector<ServicesOverlay::Row>& rows,
                                          std::optional<ServicesOverlay::Button> extra) {
    if (answeredInCall) {
        if (screen == screensShown) overlay.ShowList(title, rows, CloseButton(), std::move(extra));
        return;
    }
    overlay.ShowList(title, {{SystemTexts::Of(world)(SystemText::Loading), "", false}}, CloseButton());
}

void GameServicesFront::ShowLeaderboards() {
    if (std::string refusal = RefuseAny(); !refusal.empty()) {
        Log::Info("GameServices: cannot show the leaderboard: " + refusal);
        return;
    }
    const SystemTexts texts = SystemTexts::Of(world);
    const std::size_t boards = settings.leaderboards.size();
    // A single board gives the screen its name, so its rows go without a heading; with two or
    // more, each board gets a heading row under the general title.
    const std::string title = boards == 1 ? settings.leaderboards[0].name.In(texts.language()) : texts(SystemText::Leaderboards);
    const std::uint64_t screen = NewScreen();
    std::optional<ServicesOverlay::Button> extra;
    if (std::optional<ServicesBackend::ScreenButton> button = backend->LeaderboardButton())
        extra = ServicesOverlay::Button{button->name, button->label, button->action};
    // Each board's rows, filled in as its answer comes; the screen is drawn once every board has answered.
    struct Gathered {
        // One slot per board, so the rows keep the settings' order whichever board answers first.
        std::vector<std::vector<ServicesOverlay::Row>> boards;
        std::size_t answered = 0;
        // True while the loop below is still asking; a callback then only stores its rows and
        // leaves the drawing to ShowRowsWhenReady.
        bool inCall = true;
        std::vector<ServicesOverlay::Row> All() const {
            std::vector<ServicesOverlay::Row> all;
            for (const auto& rows : boards) all.insert(all.end(), rows.begin(), rows.end());
            return all;
        }
    };
    auto gathered = std::make_shared<Gathered>();
    gathered->boards.resize(boards);
    for (std::size_t b = 0; b < boards; ++b) {
        const ServicesSettings::Entry board = settings.leaderboards[b];
        backend->ReadLeaderboard(board.id, [this, gathered, b, board, boards, texts, screen, title,
                                            extra](std::optional<std::vector<ServicesBackend::Standing>> standings) {
            auto& rows = gathered->boards[b];
            if (boards > 1) rows.push_back({board.name.In(texts.language()), "", false});
            if (!standings) rows.push_back({texts(SystemText::ServerUnreachable), "", false});
            else if (standings->empty()) rows.push_back({texts(SystemText::NoScores), "", false});
            else
                for (const ServicesBackend::Standing& s : *standings)
                    rows.push_back({std::to_string(s.rank) + ". " + s.name, std::to_string(s.score), s.own});
            // The count goes up even during the loop, since it stands left of the `||`. With two
            // boards, one answering in the call and one later, the count is 1 when the loop ends
            // and the loading list shows; the later answer makes it 2 and draws both.
            if (++gathered->answered < boards || gathered->inCall) return;
            // IsShowing also requires the overlay to be open, so a late answer does not reopen a
            // screen that has been closed.
            if (IsShowing(screen)) overlay.ShowList(title, gathered->All(), CloseButton(), extra);
        });
    }
    gathered->inCall = false;
    // With no boards configured, 0 equals 0 and an empty list is shown at once.
    ShowRowsWhenReady(screen, gathered->answered == boards, title, gathered->All(), extra);
}

void GameServicesFront::ShowAchievements() {
    if (std::string refusal = RefuseAny(); !refusal.empty()) {
        Log::Info("GameServices: cannot show the achievements: " + refusal);
        return;
    }
    const SystemTexts texts = SystemTexts::Of(world);
    const std::string title = texts(SystemText::Achievements);
    const std::uint64_t screen = NewScreen();
    struct Answer {
        std::vector<ServicesOverlay::Row> rows;
        bool answered = false;
        bool inCall = true;
    };
    auto answer = std::make_shared<Answer>();
    backend->ReadAchievements([this, answer, texts, screen, title](std::optional<std::set<std::string>> unlocked) {
        auto& rows = answer->rows;
        if (!unlocked) rows.push_back({texts(SystemText::ServerUnreachable), "", false});
        else
            for (const ServicesSettings::Entry& a : settings.achievements)
                rows.push_back({a.name.In(texts.language()),
                                texts(unlocked->contains(a.id) ? SystemText::Unlocked : SystemText::Locked), false,
                                a.description.In(texts.language())});
        // There are no rows here only when the settings list no achievements; a failed read has
        // already added its own.
        if (rows.empty()) rows.push_back({texts(SystemText::NoAchievements), "", false});
        answer->answered = true;
        if (!answer->inCall && IsShowing(screen)) overlay.ShowList(title, rows, CloseButton());
    });
    answer->inCall = false;
    ShowRowsWhenReady(screen, answer->answered, title, answer->rows, std::nullopt);
}

void GameServicesFront::OpenSavedGame(const std::string& name, DataSource source, ConflictResolutionStrategy strategy,
                                      Opened completion) {
    // The first failing test decides the status: saved games switched off or a bad name, then a
    // missing sign-in, then whatever RefuseOpen holds against this source.
    const SavedGameStatus refusal = !savedGames || !backend->AcceptsName(name) ? SavedGameStatus::BadInputError
                                    : !signedIn                                ? SavedGameStatus::AuthenticationError
                                                                               : backend->RefuseOpen(source);
    if (refusal != SavedGameStatus::Success) {
        Post(backend->Latency(), [this, name, refusal, completion = std::move(completion)] {
            Debug("cannot open the saved game \"" + name + "\": " + ToString(refusal));
            completion(refusal, {});
        });
        return;
    }
    backend->Open(name, source, strategy, std::move(completion));
}

void GameServicesFront::ReadSavedData(const SavedGameHandle& handle, Read completion) {
    // Unlike an open or a commit, a read has no backend refusal to ask for; once these tests pass,
    // ReadData gives the status. A refused caller gets an empty byte vector.
    const SavedGameStatus refusal = !handle.IsOpen() || !backend->AcceptsName(handle.name) ? SavedGameStatus::BadInputError
                                    : !signedIn ? SavedGameStatus::AuthenticationError
                                                : SavedGameStatus::Success;
    if (refusal != SavedGameStatus::Success) {
        Post(backend->Latency(), [refusal, completion = std::move(completion)] { completion(refusal, {}); });
        return;
    }
    backend->ReadData(handle, std::move(completion));
}

void GameServicesFront::CommitUpdate(const SavedGameHandle& handle, const std::string& description,
                                     std::vector<std::uint8_t> bytes, Opened completion) {
    const SavedGameStatus refusal = !handle.IsOpen() || !backend->AcceptsName(handle.name) ? SavedGameStatus::BadInputError
                                    : !signedIn ? SavedGameStatus::AuthenticationError
                                                : backend->RefuseCommit();
    if (refusal != SavedGameStatus::Success) {
        // The handle is captured by copy because the callback runs in a later Input, when the
        // caller's own may be gone. A refused commit hands that handle back, where a refused open
        // returns an empty one.
        Post(backend->Latency(), [this, handle, refusal, completion = std::move(completion)] {
            Debug("cannot commit the saved game \"" + handle.name + "\": " + ToString(refusal));
            completion(refusal, handle);
        });
        return;
    }
    // A conflict does not turn a success into a failure: it only lengthens the log line, and the
    // caller gets the status and the committed handle.
    backend->Commit(handle, description, std::move(bytes),
                    [this, completion = std::move(completion)](SavedGameStatus status, SavedGameHandle committed, bool conflict) {
                        if (status == SavedGameStatus::Success)
                            Debug("saved game \"" + committed.name + "\" committed as version " +
                                  std::to_string(committed.version) +
                                  (conflict ? ", beside a version committed since it was opened" : ""));
                        completion(status, committed);
                    });
}

}  // namespace platform
