#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace server {

// A token bucket per key (a token's hash, or a client address): `burst` requests at once, refilled at
// `perSecond`. Buckets that have refilled completely are forgotten, so idle keys cost nothing.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perSecond, double burst) : perSecond(perSecond), burst(burst) {}

    // Takes one request from the key's bucket; when it is empty, the whole seconds until it holds one.
    std::optional<int> Take(const std::string& key, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
    };
    void ForgetFullBuckets(Clock::time_point now);

    const double perSecond;
    const double burst;
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
    Clock::time_point lastSweep{};
};

}  // namespace server
