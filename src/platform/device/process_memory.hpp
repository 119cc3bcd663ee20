#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The resident memory of this process, for long runs that report whether they grow.
struct ProcessMemory {
    std::uint64_t residentBytes = 0;      // now
    std::uint64_t peakResidentBytes = 0;  // the most it has had since it started

    // Read from /proc/self/status where there is one; elsewhere only the peak, from getrusage.
    static ProcessMemory Read();

    // "resident 84.2 MB, peak 90.1 MB" (1 MB = 2^20 bytes).
    std::string Describe() const;
};

}  // namespace platform
