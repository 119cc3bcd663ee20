#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The standard base64 alphabet with '=' padding, as JSON bodies carry saved-game bytes.
class Base64 {
public:
    static std::string Encode(const std::vector<std::uint8_t>& bytes);
    // Nothing when `text` is not padded base64 of the standard alphabet.
    static std::optional<std::vector<std::uint8_t>> Decode(const std::string& text);
};

}  // namespace platform
