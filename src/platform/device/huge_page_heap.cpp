#include "platform/device/huge_page_heap.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// glibc's largest threshold for mapping a block on its own on a 64-bit system: larger blocks are
// mapped alone whatever it is set to.
constexpr int kLargestHeapBlock = 32 << 20;
// The C library's own pad, for the heap's growth after the marked stretch.
constexpr int kUsualTopPad = 128 << 10;
// A block the heap cannot hold at start-up, so that asking for it grows the heap.
constexpr std::size_t kProbe = std::size_t{4} << 20;

std::uintptr_t Heap() { return reinterpret_cast<std::uintptr_t>(sbrk(0)); }

HugePageHeap::Outcome Apply(std::size_t reserveBytes) {
    HugePageHeap::Outcome outcome;
    const int reserve = static_cast<int>(std::min<std::size_t>(reserveBytes, std::size_t{1} << 29));
    // A sanitizer's allocator answers these settings with a refusal.
    if (mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock) != 1) {
        outcome.why = "the allocator takes no thresholds";
        return outcome;
    }
    // Handed back, the marked stretch would lose its mark; and the probe's free below leaves all of it
    // free at the top of the heap. So the top is handed back only beyond twice its size.
    mallopt(M_TRIM_THRESHOLD, 2 * reserve);
    mallopt(M_TOP_PAD, reserve);
    const std::uintptr_t before = Heap();
    // Held in a volatile: a block freed unused may otherwise be left out by the compiler, growing nothing.
    void* volatile probe = std::malloc(kProbe);
    const std::uintptr_t after = Heap();
    mallopt(M_TOP_PAD, kUsualTopPad);
    const std::uintptr_t start = (before + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = after & ~(kHugePage - 1);
    // Not applied, the thresholds stay as set: glibc's own reach the same once a large block is freed.
    if (end <= start) {
        outcome.why = "the heap did not grow (a thread's own arena, or no room for it)";
    } else if (madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE) != 0) {
        outcome.why = "the kernel offers no huge pages";
    } else {
        outcome.applied = true;
        outcome.markedBytes = end - start;
    }
    std::free(probe);
    return outcome;
}

#else

HugePageHeap::Outcome Apply(std::size_t) { return {false, 0, "the C library has no such settings"}; }

#endif

}  // namespace

HugePageHeap::Outcome HugePageHeap::Prepare(std::size_t reserveBytes) {
    static const Outcome outcome = Apply(reserveBytes);
    return outcome;
}

}  // namespace platform
