#include "platform/data/json_text.hpp"

#include "platform/data/load_error.hpp"

namespace platform {

namespace {

// Where the nesting of lists and objects first goes deeper than `limit`, or npos. Brackets inside
// strings do not count.
std::size_t FirstTooDeep(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// Appends the compact form of `value` to `out` until `out` is longer than `budget`; the recursion
// goes no deeper than the text it writes, which the budget bounds.
void Append(const nlohmann::json& value, std::string& out, std::size_t budget) {
    if (out.size() > budget) return;
    if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const auto& element : value) {
            if (out.size() > budget) return;
            if (!first) out += ',';
            first = false;
            Append(element, out, budget);
        }
        out += ']';
    } else if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, element] : value.items()) {
            if (out.size() > budget) return;
            if (!first) out += ',';
            first = false;
            out += nlohmann::json(key).dump();
            out += ':';
            Append(element, out, budget);
        }
        out += '}';
    } else if (value.is_string() && value.get_ref<const std::string&>().size() > budget) {
        // Only the start of a long string can be shown.
        out += nlohmann::json(value.get_ref<const std::string&>().substr(0, budget))
                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } else {
        out += value.dump();
    }
}

}  // namespace

nlohmann::json ParseJsonText(std::string_view text, const std::string& file) {
    if (std::size_t at = FirstTooDeep(text, kMaxJsonDepth); at != std::string_view::npos)
        throw LoadError(file, "", "expected JSON nested at most " + std::to_string(kMaxJsonDepth) +
                                      " lists or objects deep, it goes deeper at byte " + std::to_string(at + 1));
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw LoadError(file, "", "expected valid JSON, syntax error at byte " + std::to_string(e.byte));
    }
}

std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxChars) {
    std::string out;
    Append(value, out, maxChars);
    if (out.size() <= maxChars) return out;
    const std::size_t keep = maxChars > 3 ? maxChars - 3 : 0;
    return out.substr(0, keep) + "...";
}

}  // namespace platform
