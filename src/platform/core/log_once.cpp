/*
 * Forwards a line to the log only when its text, whatever its level, is new to this object's set.
 */
#include "platform/core/log_once.hpp"

namespace platform {

bool LogOnce::Write(LogLevel level, std::string_view line) {
    if (written.find(line) != written.end()) return false;
    written.emplace(line);
    Log::Write(level, line);
    return true;
}

}  // namespace platform
