#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Where the running program's file is, so that an installed game can find what was installed beside it.
class ProgramLocation {
public:
    // The running program: the kernel's own answer (/proc/self/exe) where /proc is mounted, else what
    // the program was started as (argv[0]) looked up as the shell did. Empty when neither tells.
    static std::filesystem::path Running(const std::string& startedAs);

    // What a shell ran for `startedAs`: a name with a slash is a path from the current folder; a bare
    // name is the first executable file of that name in the folders of `searchPath` (PATH's form,
    // "a:b:c", an empty entry being the current folder). Empty when there is none.
    static std::filesystem::path Find(const std::string& startedAs, const std::string& searchPath);
};

}  // namespace platform
