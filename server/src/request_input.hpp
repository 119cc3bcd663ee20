#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace server {

// Checks of what clients send: each returns the value when it is acceptable and otherwise throws an
// ApiError 400 that names the field and what it must be.
class RequestInput {
public:
    static constexpr std::size_t kMaxIdLength = 64;

    // The body as a JSON object; an empty body counts as {}.
    static nlohmann::json Object(const std::string& body);
    // An integer (not a float, not a string) in [min, max]; `fallback` when absent, required when none.
    static std::int64_t Integer(const nlohmann::json& object, const char* key, std::int64_t min, std::int64_t max,
                                std::optional<std::int64_t> fallback = std::nullopt);
    // A string of at most `maxCharacters` code points and no control characters.
    static std::string Text(const nlohmann::json& object, const char* key, std::size_t maxCharacters,
                            std::optional<std::string> fallback = std::nullopt);
    // Leaderboard, achievement and saved-game names: 1-64 of [A-Za-z0-9_.-].
    static std::string Id(const std::string& text, const char* what);
    // A query parameter's decimal value in [min, max], `fallback` when absent.
    static int QueryInteger(const std::string& text, bool present, const char* key, int min, int max, int fallback);
    // A path segment's decimal value >= 0.
    static std::int64_t PathNumber(const std::string& text, const char* what);
};

}  // namespace server
