/*
 * Finds or blends key values by a binary search for the first key later than the asked time. Both
 * lookups need at least one key and keys in time order; of several keys at the same time, the last
 * one counts.
 */
#include "platform/animation/animation_track.hpp"

#include <algorithm>

namespace platform {

const Keyframe& AnimationTrack::KeyAt(float time) const {
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    return after == keys.begin() ? keys.front() : *(after - 1);
}

std::array<float, 4> AnimationTrack::Sample(float time) const {
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    if (after == keys.begin()) return keys.front().value;
    if (after == keys.end() || Stepped()) return (after - 1)->value;
    const Keyframe& a = *(after - 1);
    const Keyframe& b = *after;
    // The divisor is above 0, since b.time > time >= a.time. Keys of 10 at 1 s and 20 at 3 s give
    // f = 0.25 and a value of 12.5 at 1.5 s.
    float f = (time - a.time) / (b.time - a.time);
    std::array<float, 4> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
    return out;
}

}  // namespace platform
