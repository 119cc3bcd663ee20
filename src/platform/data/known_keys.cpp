/*
 * Words the messages about keys and checks an object's keys against a fixed list. The message
 * functions only build text; RequireKnownKeys is the one that fails the load, with the text of
 * UnknownKey and KeyList, at the first key that is not allowed.
 */
#include "platform/data/known_keys.hpp"

#include "platform/data/load_context.hpp"

#include <algorithm>

namespace platform {

std::string UnknownKey(std::string_view key, std::string_view of, std::string_view expected) {
    return "unknown key \"" + std::string(key) + "\" of " + std::string(of) + "; expected one of " + std::string(expected);
}

std::string MissingKey(std::string_view key, std::string_view of) {
    return "missing key \"" + std::string(key) + "\" of " + std::string(of);
}

std::string RunTimeState(std::string_view key, std::string_view of) {
    // Built by appending: GCC 12 at -O2 reports a false -Warray-bounds for "literal" + std::string&&.
    std::string message = "\"";
    message.append(key).append("\" is run-time state of ").append(of).append(" and cannot be set");
    return message;
}

std::string DuplicateKey(std::string_view key) {
    return "duplicate key \"" + std::string(key) + "\": an object gives each key once";
}

std::string KeyList(const std::vector<std::string>& keys) {
    std::string out;
    // The separator is added once `out` holds text: "a" and "b" give "a, b". An empty list reads
    // "none", so that a message still ends in a word.
    for (const std::string& key : keys) out += (out.empty() ? "" : ", ") + key;
    return out.empty() ? "none" : out;
}

std::string KeyList(std::initializer_list<const char*> keys) { return KeyList(std::vector<std::string>(keys.begin(), keys.end())); }

void RequireKnownKeys(const nlohmann::json& j, std::initializer_list<const char*> allowed, std::string_view of,
                      LoadContext& ctx) {
    for (auto& [key, value] : j.items()) {
        // `name` is a std::string, so this compares the text and not the pointers.
        if (std::any_of(allowed.begin(), allowed.end(), [&name = key](const char* a) { return name == a; })) continue;
        // Keeps the key on the context's path while Fail reports it.
        auto scope = ctx.Enter(key);
        ctx.Fail(UnknownKey(key, of, KeyList(allowed)));
    }
}

}  // namespace platform
