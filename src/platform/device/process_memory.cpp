/*
 * Reads the process's memory figures from the kernel's status text, and asks getrusage only for a
 * peak the text did not give. A figure that could not be read stays 0.
 */
#include "platform/device/process_memory.hpp"

#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

// A line "VmRSS:     86204 kB" of /proc/self/status, in bytes; 0 when absent.
std::uint64_t StatusKilobytes(const std::string& text, const std::string& key) {
    std::size_t at = text.find("\n" + key + ":");
    if (at == std::string::npos) return 0;
    // Skips the newline, the key and the colon; >> then passes over the blanks and stops before
    // "kB", so 86204 gives 88,272,896 bytes.
    std::istringstream line(text.substr(at + key.size() + 2));
    std::uint64_t kilobytes = 0;
    line >> kilobytes;
    return kilobytes * 1024;
}

std::string Megabytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

}  // namespace

ProcessMemory ProcessMemory::Read() {
    ProcessMemory memory;
    std::ifstream status("/proc/self/status");
    if (status) {
        std::ostringstream text;
        // The added newline lets a key on the first line match too, as StatusKilobytes looks for
        // one right after a newline.
        text << "\n" << status.rdbuf();
        memory.residentBytes = StatusKilobytes(text.str(), "VmRSS");
        memory.peakResidentBytes = StatusKilobytes(text.str(), "VmHWM");
    }
    if (memory.peakResidentBytes == 0) {
        rusage usage{};
        // ru_maxrss is in kilobytes on Linux.
        if (getrusage(RUSAGE_SELF, &usage) == 0) memory.peakResidentBytes = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
    }
    return memory;
}

std::string ProcessMemory::Describe() const {
    return "resident " + Megabytes(residentBytes) + ", peak " + Megabytes(peakResidentBytes);
}

}  // namespace platform
