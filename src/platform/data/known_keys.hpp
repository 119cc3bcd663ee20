#pragma once

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class LoadContext;

// The wording of a key that a data file may not hold, the same for every kind of file:
//   unknown key "gain" of a mixer group; expected one of name, volume
std::string UnknownKey(std::string_view key, std::string_view of, std::string_view expected);
//   missing key "name" of a sound
std::string MissingKey(std::string_view key, std::string_view of);
//   "source" is run-time state of a sound and cannot be set
std::string RunTimeState(std::string_view key, std::string_view of);
//   duplicate key "Play": an object gives each key once
std::string DuplicateKey(std::string_view key);
// "a, b, c", or "none" for no keys.
std::string KeyList(const std::vector<std::string>& keys);
std::string KeyList(std::initializer_list<const char*> keys);

// Fails at the first key of the object `j` that is not one of `allowed`, in the wording above.
void RequireKnownKeys(const nlohmann::json& j, std::initializer_list<const char*> allowed, std::string_view of,
                      LoadContext& ctx);

}  // namespace platform
