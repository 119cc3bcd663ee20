/*
 * Finds the program's file from the kernel's link first and by a search of PATH second, with
 * filesystem errors counting as a miss.
 */
#include "platform/app/program_location.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

bool IsExecutableFile(const fs::path& file) {
    std::error_code ec;
    // Folders usually pass the X_OK test too, so the regular-file test keeps a folder of the same
    // name from matching.
    return fs::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}

fs::path Absolute(const fs::path& file) {
    std::error_code ec;
    // Symlinks are resolved, so the result lies in the real file's folder, not the link's.
    fs::path whole = fs::weakly_canonical(fs::absolute(file, ec), ec);
    return ec ? fs::path() : whole;
}

}  // namespace

fs::path ProgramLocation::Running(const std::string& startedAs) {
    std::error_code ec;
    // Without /proc (a bare chroot, a container that does not mount it) the link is not there.
    fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && executable.is_absolute()) return executable;
    const char* path = std::getenv("PATH");
    return Find(startedAs, path ? path : "");
}

fs::path ProgramLocation::Find(const std::string& startedAs, const std::string& searchPath) {
    if (startedAs.empty()) return {};
    if (startedAs.find('/') != std::string::npos) return IsExecutableFile(startedAs) ? Absolute(startedAs) : fs::path();
    std::string_view folders = searchPath;
    while (true) {
        const std::size_t end = folders.find(':');
        // At the last entry `end` is npos and substr takes the rest: "a::b" gives "a", "", "b".
        const std::string_view folder = folders.substr(0, end);
        const fs::path candidate = fs::path(folder.empty() ? "." : folder) / startedAs;
        if (IsExecutableFile(candidate)) return Absolute(candidate);
        // Must come before the prefix is removed: npos + 1 wraps to 0 and the loop would never
        // end.
        if (end == std::string_view::npos) return {};
        folders.remove_prefix(end + 1);
    }
}

}  // namespace platform
