/*
 * Generates repeatable random numbers from a four-word state. Seed spreads one 64-bit value over
 * that state, Next steps it, and both Range forms draw from Next, so each call to them shifts the
 * sequence for later callers.
 */
#include "platform/core/random.hpp"

namespace platform {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
    // Each call advances seed, and distinct inputs mix to distinct outputs, so a and b cannot both
    // be zero; Next could never leave an all-zero state.
    std::uint64_t a = SplitMix(seed), b = SplitMix(seed);
    s[0] = static_cast<std::uint32_t>(a);
    s[1] = static_cast<std::uint32_t>(a >> 32);
    s[2] = static_cast<std::uint32_t>(b);
    s[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t Random::Next() {
    std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int n) {
    if (n <= 0) return 0;
    // Rejection keeps every value equally likely.
    std::uint32_t bound = static_cast<std::uint32_t>(n);
    // For n = 10 the limit is 4294967290, a multiple of 10; draws from there up are thrown away
    // and drawn again.
    std::uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    std::uint32_t v;
    do v = Next(); while (v >= limit);
    return static_cast<int>(v % bound);
}

float Random::Range(float min, float max) {
    // 24 random bits over 2^24 - 1 steps reach both ends exactly.
    double unit = static_cast<double>(Next() >> 8) / 16777215.0;
    // Subtracting in double keeps a very wide range from overflowing float.
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

}  // namespace platform
