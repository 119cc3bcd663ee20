#pragma once

#include "platform/services/saved_game.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {

class GameServicesFront;

// What really differs between one place that keeps the player's account, scores, achievements and saved
// games and another (a file on the device, a server many players share): how a player signs in, and how
// each request is carried out. GameServicesFront does everything else, once, for every backend: it
// decides what is refused, delivers completions, logs and draws the list screens.
//
// A backend calls every callback it is given exactly once, in the Input phase of a frame and never
// inside the call that gave it: either from Poll, or from a task posted with GameServicesFront::Post.
// The two reads for screens, ReadLeaderboard and ReadAchievements, may also answer at once.
class ServicesBackend {
public:
    virtual ~ServicesBackend() = default;

    // One row of a leaderboard, the player's own marked.
    struct Standing {
        std::int64_t rank = 0;
        std::string name;
        std::int64_t score = 0;
        bool own = false;
    };
    using Done = std::function<void(bool success)>;
    // The best score the backend keeps after a report, when it says.
    using Reported = std::function<void(bool success, std::optional<std::int64_t> best)>;
    // Nothing when the leaderboard could not be read.
    using Standings = std::function<void(std::optional<std::vector<Standing>>)>;
    // The ids of the achievements unlocked; nothing when they could not be read.
    using Unlocked = std::function<void(std::optional<std::set<std::string>>)>;
    using Opened = std::function<void(SavedGameStatus, SavedGameHandle)>;
    // `conflict`: the commit was kept beside a version committed since the handle's was opened.
    using Committed = std::function<void(SavedGameStatus, SavedGameHandle, bool conflict)>;
    using Read = std::function<void(SavedGameStatus, std::vector<std::uint8_t>)>;

    // Called once by the front that owns the backend, before anything else.
    virtual void Attach(GameServicesFront& front) = 0;

    // Seconds of unscaled time before a completion that the front gives itself (a refusal, say).
    virtual double Latency() const = 0;
    // Whether the backend can be reached now, as far as it knows; the device being offline is the
    // front's business.
    virtual bool Reachable() const { return true; }
    virtual void Activate() {}
    // Delivers what has come in; called at the start of every frame's Input.
    virtual void Poll() {}
    // Requests on their way that the front's queue does not hold.
    virtual std::size_t Outstanding() const { return 0; }

    // Signs the player in, asking them first where this backend does; `done` tells how it ended.
    virtual void SignIn(Done done) = 0;
    // The signed-in player's name, for the log.
    virtual std::string PlayerName() const = 0;
    // Forgets that the player signed in on this device; `wasSignedIn` tells whether they were. True when
    // the sign-out is to be logged.
    virtual bool SignOut(bool wasSignedIn) = 0;

    // Why a report to the leaderboard or achievement cannot be made here, or empty.
    virtual std::string RefuseScore(const std::string& leaderboardId, std::int64_t score) const = 0;
    virtual std::string RefuseAchievement(const std::string& achievementId) const = 0;
    virtual void ReportScore(const std::string& leaderboardId, std::int64_t score, Reported done) = 0;
    virtual void Unlock(const std::string& achievementId, Done done) = 0;
    virtual void Increment(const std::string& achievementId, std::int32_t steps, Done done) = 0;
    virtual void ReadLeaderboard(const std::string& leaderboardId, Standings done) = 0;
    virtual void ReadAchievements(Unlocked done) = 0;
    // A button under the leaderboard screen's rows, where the backend has one.
    struct ScreenButton {
        std::string name;
        std::string label;
        std::function<void()> action;
    };
    virtual std::optional<ScreenButton> LeaderboardButton() { return std::nullopt; }

    // Whether a saved game of that name can be kept here.
    virtual bool AcceptsName(const std::string& name) const = 0;
    // What an open or a commit that the front lets through meets here first, or Success.
    virtual SavedGameStatus RefuseOpen(DataSource) const { return SavedGameStatus::Success; }
    virtual SavedGameStatus RefuseCommit() const { return SavedGameStatus::Success; }
    virtual void Open(const std::string& name, DataSource source, ConflictResolutionStrategy strategy, Opened done) = 0;
    virtual void ReadData(const SavedGameHandle& handle, Read done) = 0;
    virtual void Commit(const SavedGameHandle& handle, const std::string& description, std::vector<std::uint8_t> bytes,
                        Committed done) = 0;
};

}  // namespace platform
