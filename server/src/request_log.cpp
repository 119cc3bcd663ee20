/*
 * Writes timestamped lines to one shared stream; Request goes through Line, so both use the same
 * format and lock.
 */
#include "request_log.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace server {

namespace {

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Seconds and milliseconds come from one clock reading, so they cannot disagree around a full
    // second.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

}  // namespace

void RequestLog::Line(const std::string& text) {
    const std::string line = UtcNow() + " " + text + "\n";
    // The stamp is taken before the lock: lines stay whole, but under contention their times can
    // be slightly out of order.
    std::lock_guard lock(mutex);
    out << line << std::flush;
}

void RequestLog::Request(const std::string& method, const std::string& path, int status) {
    Line(method + " " + path + " " + std::to_string(status));
}

}  // namespace server
