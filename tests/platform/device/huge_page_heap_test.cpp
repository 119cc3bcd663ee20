#include "platform/device/huge_page_heap.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace huge_page_heap_test {
using namespace platform;
using ::testing::HasSubstr;

namespace {

// What a program printed on its standard output.
std::string Output(const std::string& program) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(program.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string text;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe.get())) text += chunk;
    return text;
}

// The heap is marked in a program built without the sanitizers (their allocators take no thresholds):
// a large block allocated after it lies on the marked stretch, and so does one allocated after that
// block was freed (the stretch was not handed back with it).
TEST(HugePageHeap, LargeBlocksComeFromAStretchMarkedForHugePagesThatIsKeptWhenTheyAreFreed) {
    if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage"))
        GTEST_SKIP() << "this kernel has no transparent huge pages";
    const std::string report = Output(SWERVE_HUGE_PAGE_HEAP_PROBE);
    unsigned long long marked = 0;
    ASSERT_EQ(std::sscanf(report.c_str(), "applied 1 marked %llu", &marked), 1) << report;
    EXPECT_GE(marked, 64ull << 20) << report;
    EXPECT_THAT(report, HasSubstr("\nfirst 1\n"));
    EXPECT_THAT(report, HasSubstr("\nagain 1\n"));
}

#if defined(__SANITIZE_ADDRESS__)
// This program's allocator is the sanitizer's: nothing is marked, and the outcome says so.
TEST(HugePageHeap, ClaimsNothingWhereTheAllocatorIsNotTheCLibrarys) {
    const HugePageHeap::Outcome outcome = HugePageHeap::Prepare(std::size_t{64} << 20);
    EXPECT_FALSE(outcome.applied);
    EXPECT_EQ(outcome.markedBytes, 0u);
    EXPECT_FALSE(outcome.why.empty());
}
#endif

}  // namespace

}  // namespace huge_page_heap_test
