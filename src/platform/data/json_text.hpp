#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The deepest nesting of lists and objects that a data file may have. Deeper text is refused before
// it is parsed, so that nothing which walks a value recursively (printing it, building objects from
// it) can run out of stack on a hostile file.
inline constexpr int kMaxJsonDepth = 128;

// Parses the text of `file`. Throws LoadError naming the file on a syntax error, on nesting deeper
// than kMaxJsonDepth, or on a key given twice in one object (naming the key at its JSON path).
nlohmann::json ParseJsonText(std::string_view text, const std::string& file);

// The value in compact JSON, cut to at most `maxChars` characters ending in "..." when it is longer.
// Only as much of the value is visited as is shown, however large or deep it is.
std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxChars = 40);

}  // namespace platform
