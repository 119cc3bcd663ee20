#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace server {

// Secrets handed to clients (tokens, transfer codes) and what the server keeps of them: random bytes from
// the kernel, their SHA-256 in hex, and a comparison whose time does not depend on where two values differ.
class SecureToken {
public:
    // `bytes` random bytes as lower-case hex; throws when the kernel gives none.
    static std::string RandomHex(std::size_t bytes);
    // `length` characters drawn uniformly from `alphabet`, whose size must divide 256.
    static std::string RandomFrom(std::string_view alphabet, std::size_t length);
    static std::string Sha256Hex(std::string_view value);
    static bool EqualInConstantTime(std::string_view a, std::string_view b);
    static bool IsLowerHex(std::string_view value, std::size_t length);
};

}  // namespace server
