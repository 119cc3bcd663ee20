#pragma once

// The names of the JSON members and query parameters the server's API reads and writes. A member the
// server does not send has no name here, so that a client cannot wait for it.
namespace protocol::fields {

// Accounts and transfer codes.
inline constexpr const char* kPlayerId = "playerId";
inline constexpr const char* kToken = "token";
inline constexpr const char* kDisplayName = "displayName";
inline constexpr const char* kCode = "code";
inline constexpr const char* kExpiresInSeconds = "expiresInSeconds";

// Leaderboards: a report's score and the best one kept; the entries of a top or around answer.
inline constexpr const char* kScore = "score";
inline constexpr const char* kBest = "best";
inline constexpr const char* kEntries = "entries";
inline constexpr const char* kRank = "rank";
inline constexpr const char* kLimit = "limit";  // query parameter of the top
inline constexpr const char* kSpan = "span";    // query parameter of around

// Achievements.
inline constexpr const char* kAchievements = "achievements";
inline constexpr const char* kId = "id";
inline constexpr const char* kUnlocked = "unlocked";
inline constexpr const char* kSteps = "steps";

// Saved games.
inline constexpr const char* kStrategy = "strategy";
inline constexpr const char* kName = "name";
inline constexpr const char* kVersion = "version";
inline constexpr const char* kDescription = "description";
inline constexpr const char* kData = "data";
inline constexpr const char* kPlayedMillis = "playedMillis";
inline constexpr const char* kConflict = "conflict";

// Every failed request: one line that says why.
inline constexpr const char* kError = "error";
// The health check.
inline constexpr const char* kOk = "ok";

}  // namespace protocol::fields
