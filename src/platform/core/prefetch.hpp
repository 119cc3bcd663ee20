#pragma once

#include <cstddef>

namespace platform {

// How many places ahead a walk over heap objects asks for their memory: far enough that a load from
// main memory has arrived when the walk gets there, near enough that it is still in the cache.
constexpr std::size_t kPrefetchFar = 12;
// Where a walk asks for what an object asked for at kPrefetchFar points to, once that object has arrived.
constexpr std::size_t kPrefetchNear = kPrefetchFar / 2;

// A hint that `address` will soon be read; never faults, also on a null or stale address.
inline void PrefetchMemory(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

}  // namespace platform
