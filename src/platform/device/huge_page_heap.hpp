#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Backs the process's large blocks with 2 MB pages where the kernel gives them on request.
//
// Left to itself, the C library maps each block of more than 128 KB on its own: a decoded picture,
// a texture that a software GL driver fills with zeros, the window's pixels. Each is then touched
// page by page, a fault for every 4 KB page, and a start-up takes thousands of them; on a virtual
// machine each costs microseconds, and together they were a sixth of a windowed start and a fifth of
// a headless one on the development machine. Here blocks of up to 32 MB come from the main heap
// instead, and the heap's next stretch is marked for huge pages, so that a 5 MB texture takes three
// faults instead of 1,280. Where the C library has no such settings (other than glibc, or a
// sanitizer's allocator) or the kernel no huge pages, nothing changes.
class HugePageHeap {
public:
    struct Outcome {
        bool applied = false;
        std::size_t markedBytes = 0;  // of the heap, marked for huge pages
        std::string why;              // when not applied
    };

    // Marks at least `reserveBytes` of the heap's growth; only the first call in a process does
    // anything, and only the main thread's allocations come from that heap. Call it first thing.
    static Outcome Prepare(std::size_t reserveBytes);
};

}  // namespace platform
