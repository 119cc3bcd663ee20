#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

// Standard base64 with padding, as saved games travel in JSON.
class Base64 {
public:
    static std::string Encode(const std::vector<std::uint8_t>& bytes);
    // Nothing for text that is not canonical base64 (wrong length, foreign characters, stray padding).
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
    // The decoded size of well-formed text, known before decoding it.
    static std::size_t DecodedSize(std::string_view text);
};

}  // namespace protocol
