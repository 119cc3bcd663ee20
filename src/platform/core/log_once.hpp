#pragma once

#include "platform/core/log.hpp"

#include <set>
#include <string>
#include <string_view>

namespace platform {

// Notices that would otherwise repeat every frame or at every event (a vibration with nothing to
// rumble, a handler that is missing each time it is called): each distinct line is written the first
// time its owner meets it and never again while the owner lives.
class LogOnce {
public:
    void Info(std::string_view line) { Write(LogLevel::Info, line); }
    void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    void Error(std::string_view line) { Write(LogLevel::Error, line); }
    // Whether the line was written now, false when it had been already.
    bool Write(LogLevel level, std::string_view line);

private:
    std::set<std::string, std::less<>> written;
};

}  // namespace platform
