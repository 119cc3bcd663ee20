#pragma once

#include "platform/app/app_options.hpp"

#include <string>
#include <vector>

namespace platform {

// What the command line asked for: run with options, print the usage, or refuse with one line.
struct CommandLine {
    enum class Outcome { Run, Help, Refused };
    Outcome outcome = Outcome::Run;
    AppOptions options;
    std::string message;  // the refusal, one line

    // Parses the arguments after the program name. Values are checked here as far as they can be
    // without the game's data: numbers, ranges, folders and files that must exist.
    static CommandLine Parse(const std::vector<std::string>& args);
    static CommandLine Parse(int argc, char** argv);
    static std::string Usage(const std::string& program);
};

}  // namespace platform
