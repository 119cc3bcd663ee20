/*
 * Turns the text and JSON that clients send into typed values, with every refusal going through
 * Refuse as an ApiError 400. Object parses a body, and Integer and Text then look up single fields
 * in such an object; Id, QueryInteger and PathNumber work on plain strings. No state is kept
 * between calls.
 */
#include "request_input.hpp"

#include "api_error.hpp"

#include <charconv>
#include <limits>

namespace server {

namespace {

// The checks below rely on this not returning: the code after a refusal uses the field or value
// without an else.
[[noreturn]] void Refuse(const std::string& message) { throw ApiError(400, message); }

// Signs, spaces and empty text fail. At most 18 digits stay below 2^63 (about 9.2e18), so
// PathNumber cannot overflow.
bool IsDecimal(const std::string& text) {
    if (text.empty() || text.size() > 18) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

nlohmann::json RequestInput::Object(const std::string& body) {
    if (body.empty()) return nlohmann::json::object();
    nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded()) Refuse("the body is not valid JSON");
    if (!json.is_object()) Refuse("the body must be a JSON object");
    return json;
}

std::int64_t RequestInput::Integer(const nlohmann::json& object, const char* key, std::int64_t min, std::int64_t max,
                                   std::optional<std::int64_t> fallback) {
    const auto field = object.find(key);
    const std::string range = "an integer from " + std::to_string(min) + " to " + std::to_string(max);
    if (field == object.end()) {
        if (fallback) return *fallback;
        Refuse(std::string("\"") + key + "\" is missing: it must be " + range);
    }
    // The parser keeps non-negative integers as unsigned, so 9223372036854775808 counts as an
    // integer but would turn negative in the conversion below.
    if (!field->is_number_integer() ||
        (field->is_number_unsigned() && field->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max())))
        Refuse(std::string("\"") + key + "\" must be " + range);
    const std::int64_t value = field->get<std::int64_t>();
    if (value < min || value > max) Refuse(std::string("\"") + key + "\" must be " + range);
    return value;
}

std::string RequestInput::Text(const nlohmann::json& object, const char* key, std::size_t maxCharacters,
                               std::optional<std::string> fallback) {
    const auto field = object.find(key);
    if (field == object.end()) {
        if (fallback) return *fallback;
        Refuse(std::string("\"") + key + "\" is missing");
    }
    if (!field->is_string()) Refuse(std::string("\"") + key + "\" must be a string");
    const std::string& text = field->get_ref<const std::string&>();
    std::size_t characters = 0;
    for (const char c : text) {
        // Where char is signed, the bytes of a multi-byte character are negative and would pass
        // for control characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) Refuse(std::string("\"") + key + "\" must not hold control characters");
        // "é" is the bytes c3 a9: only c3 counts, so it is one character.
        if ((byte & 0xc0) != 0x80) ++characters;  // the parser has checked the UTF-8; count lead bytes
    }
    if (characters > maxCharacters)
        Refuse(std::string("\"") + key + "\" is longer than " + std::to_string(maxCharacters) + " characters");
    return text;
}

std::string RequestInput::Id(const std::string& text, const char* what) {
    bool valid = !text.empty() && text.size() <= kMaxIdLength;
    for (const char c : text)
        valid = valid && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-');
    if (!valid) Refuse(std::string("the ") + what + " must be 1-64 characters of A-Z a-z 0-9 _ . -");
    return text;
}

int RequestInput::QueryInteger(const std::string& text, bool present, const char* key, int min, int max, int fallback) {
    // Only an absent parameter takes the fallback; one that is present but empty is refused below.
    if (!present) return fallback;
    int value = 0;
    // IsDecimal lets 3000000000 through, but from_chars reports it as out of range for an int.
    if (!IsDecimal(text) || std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc() || value < min ||
        value > max)
        Refuse(std::string("\"") + key + "\" must be an integer from " + std::to_string(min) + " to " + std::to_string(max));
    return value;
}

std::int64_t RequestInput::PathNumber(const std::string& text, const char* what) {
    std::int64_t value = 0;
    if (!IsDecimal(text) || std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
        Refuse(std::string("the ") + what + " must be a whole number");
    return value;
}

}  // namespace server
