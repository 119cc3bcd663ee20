/*
 * Charges one token per request to the key's bucket under a single mutex; refill is worked out
 * from the time since the last call, so no timer runs.
 */
#include "rate_limiter.hpp"

#include <algorithm>
#include <cmath>

namespace server {

std::optional<int> RateLimiter::Take(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex);
    ForgetFullBuckets(now);
    auto [it, fresh] = buckets.try_emplace(key, Bucket{burst, now});
    Bucket& bucket = it->second;
    if (!fresh) {
        const double seconds = std::chrono::duration<double>(now - bucket.updated).count();
        // A caller's `now` may be read before it gets the lock and so lie before `updated`; a
        // negative gap then adds nothing instead of taking tokens away.
        bucket.tokens = std::min(burst, bucket.tokens + std::max(seconds, 0.0) * perSecond);
        bucket.updated = now;
    }
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return std::nullopt;
    }
    return std::max(1, static_cast<int>(std::ceil((1.0 - bucket.tokens) / perSecond)));
}

void RateLimiter::ForgetFullBuckets(Clock::time_point now) {
    // A bucket left alone for burst / perSecond seconds is full again, the same as no bucket.
    const auto refill = std::chrono::duration<double>(burst / perSecond);
    if (now - lastSweep < std::chrono::seconds(10)) return;
    lastSweep = now;
    std::erase_if(buckets, [&](const auto& entry) { return now - entry.second.updated >= refill; });
}

}  // namespace server
