#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace protocol {

// One endpoint of the server's API: its method and the shape of its path, in which each "{}" stands for
// one path segment that the request fills in (a leaderboard id, a saved game's name, a version).
struct Route {
    const char* method;
    const char* shape;

    // The path of a request: the shape with `segments` in place of its "{}"s, in order.
    std::string Path(std::initializer_list<std::string_view> segments = {}) const;
    // The shape as a regular expression that matches such a path and captures each segment.
    std::string Pattern() const;
};

// Every endpoint, named by what it does.
namespace routes {
inline constexpr Route kHealth{"GET", "/health"};
inline constexpr Route kCreateAccount{"POST", "/v1/accounts"};
inline constexpr Route kMe{"GET", "/v1/me"};
inline constexpr Route kCreateTransferCode{"POST", "/v1/transfer-codes"};
inline constexpr Route kRedeemTransferCode{"POST", "/v1/transfer-codes/redeem"};
inline constexpr Route kReportScore{"POST", "/v1/leaderboards/{}/scores"};
inline constexpr Route kTopScores{"GET", "/v1/leaderboards/{}/top"};
inline constexpr Route kScoresAround{"GET", "/v1/leaderboards/{}/around"};
inline constexpr Route kUnlockAchievement{"POST", "/v1/achievements/{}/unlock"};
inline constexpr Route kIncrementAchievement{"POST", "/v1/achievements/{}/increment"};
inline constexpr Route kAchievements{"GET", "/v1/achievements"};
inline constexpr Route kOpenSave{"POST", "/v1/saves/{}/open"};
inline constexpr Route kReadSaveVersion{"GET", "/v1/saves/{}/versions/{}"};
inline constexpr Route kCommitSave{"POST", "/v1/saves/{}/commit"};
}  // namespace routes

}  // namespace protocol
