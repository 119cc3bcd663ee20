// Prepares the huge-page heap in a process of its own, built without the sanitizers (whose allocator
// takes no thresholds), and reports what became of it: the outcome, then for a large block allocated
// after it and for one allocated again after that block was freed, whether the kernel was asked to
// back its memory with huge pages.
#include "platform/device/huge_page_heap.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr std::size_t kReserve = std::size_t{64} << 20;
constexpr std::size_t kBlock = std::size_t{8} << 20;

// Whether the mapping that holds the middle of `block` is marked for huge pages ("hg" among its
// VmFlags). The marked stretch starts at the first 2 MB boundary of the heap's growth, and a block may
// start below it.
bool MarkedForHugePages(const void* block) {
    const auto at = reinterpret_cast<std::uintptr_t>(block) + kBlock / 2;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> start >> dash >> end && dash == '-') {
            inside = start <= at && at < end;
        } else if (inside && line.starts_with("VmFlags:")) {
            return (line + " ").find(" hg ") != std::string::npos;
        }
    }
    return false;
}

// A block in use, its pages touched, as a texture's would be.
void* Block() {
    void* block = std::malloc(kBlock);
    if (!block) std::exit(1);
    std::memset(block, 1, kBlock);
    return block;
}

}  // namespace

int main() {
    const platform::HugePageHeap::Outcome outcome = platform::HugePageHeap::Prepare(kReserve);
    std::printf("applied %d marked %zu why %s\n", outcome.applied ? 1 : 0, outcome.markedBytes,
                outcome.why.empty() ? "-" : outcome.why.c_str());
    void* first = Block();
    std::printf("first %d\n", MarkedForHugePages(first) ? 1 : 0);
    std::free(first);
    void* again = Block();
    std::printf("again %d\n", MarkedForHugePages(again) ? 1 : 0);
    std::free(again);
    return 0;
}
