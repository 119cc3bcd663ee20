/*
 * Produces random secrets and digests as text and checks such text. RandomHex and RandomFrom draw
 * their bytes through FillRandom, and Hex writes the bytes of both RandomHex and Sha256Hex. No
 * state is shared, so calls need no order or lock.
 */
#include "secure_token.hpp"

#include <openssl/crypto.h>
#include <openssl/sha.h>
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace server {

namespace {

void FillRandom(unsigned char* out, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
        // getrandom may return fewer bytes than asked for, so the loop goes on from `filled`; a
        // call interrupted by a signal before it got any is simply repeated.
        const ssize_t got = getrandom(out + filled, size - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("the kernel gave no random bytes");
        }
        filled += static_cast<std::size_t>(got);
    }
}

std::string Hex(const unsigned char* data, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex(size * 2, '0');
    for (std::size_t i = 0; i < size; ++i) {
        hex[2 * i] = digits[data[i] >> 4];
        hex[2 * i + 1] = digits[data[i] & 0x0f];
    }
    return hex;
}

}  // namespace

std::string SecureToken::RandomHex(std::size_t bytes) {
    std::vector<unsigned char> random(bytes);
    FillRandom(random.data(), random.size());
    return Hex(random.data(), random.size());
}

std::string SecureToken::RandomFrom(std::string_view alphabet, std::size_t length) {
    // The remainder below is uniform only under this rule. With 32 characters each one gets 8 of
    // the 256 byte values; with 10, the first six would get 26 and the rest 25. Alphabets longer
    // than 256 fail the test too.
    if (alphabet.empty() || 256 % alphabet.size() != 0) throw std::invalid_argument("alphabet size must divide 256");
    std::vector<unsigned char> random(length);
    FillRandom(random.data(), random.size());
    std::string drawn(length, ' ');
    for (std::size_t i = 0; i < length; ++i) drawn[i] = alphabet[random[i] % alphabet.size()];
    return drawn;
}

std::string SecureToken::Sha256Hex(std::string_view value) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(value.data()), value.size(), digest);
    return Hex(digest, sizeof digest);
}

bool SecureToken::EqualInConstantTime(std::string_view a, std::string_view b) {
    // Lengths are public (every hash has the same one); only the contents are compared in constant time.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// Upper case is refused because Hex writes only lower case, so a value has one accepted spelling.
bool SecureToken::IsLowerHex(std::string_view value, std::size_t length) {
    if (value.size() != length) return false;
    for (const char c : value)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace server
