#pragma once

#include <mutex>
#include <ostream>
#include <string>

namespace server {

// The server's log: one line per event and per request (method, path, status). Request
// lines never carry headers, bodies or query strings, so no token or transfer code reaches the log.
class RequestLog {
public:
    explicit RequestLog(std::ostream& out) : out(out) {}

    void Line(const std::string& text);
    void Request(const std::string& method, const std::string& path, int status);

private:
    std::mutex mutex;
    std::ostream& out;
};

}  // namespace server
