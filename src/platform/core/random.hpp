#pragma once

#include <cstdint>

namespace platform {

// A seedable uniform source with the same sequence on every platform (xoshiro128**).
class Random {
public:
    explicit Random(std::uint64_t seed = 0) { Seed(seed); }

    void Seed(std::uint64_t seed);
    // An integer from [0, n); 0 when n <= 0.
    int Range(int n);
    // An integer from [min, max).
    int Range(int min, int max) { return min + Range(max - min); }
    // A float from the closed interval [min, max].
    float Range(float min, float max);
    std::uint32_t Next();

private:
    std::uint32_t s[4]{};
};

}  // namespace platform
