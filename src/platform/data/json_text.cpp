#include "platform/data/json_text.hpp"

#include "platform/data/known_keys.hpp"
#include "platform/data/load_error.hpp"

#include <functional>
#include <optional>
#include <set>
#include <vector>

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

// Follows the parser through the text to find the first key given twice in one object, which the
// parser itself would quietly settle by keeping the last value. It knows where it is as a JSON path.
class DuplicateKeyWatch {
public:
    struct Found {
        std::string path;
        std::string key;
    };

    bool operator()(int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start: open.push_back({event == Event::array_start, {}, {}, 0}); break;
            case Event::key: Key(parsed.get_ref<const std::string&>()); break;
            case Event::object_end:
            case Event::array_end:
                open.pop_back();
                ElementDone();
                break;
            case Event::value: ElementDone(); break;
        }
        return true;
    }

    const std::optional<Found>& First() const { return first; }

private:
    // A list or object being read, and where in it the parser is.
    struct Container {
        bool list;
        std::set<std::string> keys;
        std::string key;
        std::size_t index;
    };

    void Key(const std::string& key) {
        Container& object = open.back();
        if (!object.keys.insert(key).second && !first) first = Found{PathOfParents() + "/" + key, key};
        object.key = key;
    }
    void ElementDone() {
        if (!open.empty() && open.back().list) ++open.back().index;
    }
    std::string PathOfParents() const {
        std::string path;
        for (std::size_t i = 0; i + 1 < open.size(); ++i)
            path += "/" + (open[i].list ? std::to_string(open[i].index) : open[i].key);
        return path;
    }

    std::vector<Container> open;
    std::optional<Found> first;
};

}  // namespace

nlohmann::json ParseJsonText(std::string_view text, const std::string& file) {
    if (std::size_t at = FirstTooDeep(text, kMaxJsonDepth); at != std::string_view::npos)
        throw LoadError(file, "", "expected JSON nested at most " + std::to_string(kMaxJsonDepth) +
                                      " lists or objects deep, it goes deeper at byte " + std::to_string(at + 1));
    DuplicateKeyWatch watch;
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text, std::ref(watch));
    } catch (const nlohmann::json::parse_error& e) {
        throw LoadError(file, "", "expected valid JSON, syntax error at byte " + std::to_string(e.byte));
    }
    if (const auto& duplicate = watch.First()) throw LoadError(file, duplicate->path, DuplicateKey(duplicate->key));
    return parsed;
}

std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxChars) {
    std::string out;
    Append(value, out, maxChars);
    if (out.size() <= maxChars) return out;
    const std::size_t keep = maxChars > 3 ? maxChars - 3 : 0;
    return out.substr(0, keep) + "...";
}

}  // namespace platform
