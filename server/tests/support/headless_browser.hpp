#pragma once

#include <nlohmann/json.hpp>

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace server_test {

// Debian's chromium, headless, driven over its DevTools pipe (fd 3 in, fd 4 out, messages ended by NUL):
// one page that opens an address and evaluates JavaScript in it, as a person's browser would run it.
class HeadlessBrowser {
public:
    HeadlessBrowser();
    ~HeadlessBrowser();
    HeadlessBrowser(const HeadlessBrowser&) = delete;
    HeadlessBrowser& operator=(const HeadlessBrowser&) = delete;

    // Opens a page at the address; throws when the browser does not answer.
    void Open(const std::string& url);
    // The value of the expression in the page (promises awaited); throws on a script error.
    nlohmann::json Evaluate(const std::string& expression);
    // Evaluates the expression until it yields `expected` or the patience runs out; the last value.
    nlohmann::json EvaluateUntil(const std::string& expression, const nlohmann::json& expected,
                                 std::chrono::seconds patience = std::chrono::seconds(20));
    std::string Log() const;

private:
    nlohmann::json Call(const std::string& method, nlohmann::json params, bool inPage);
    void Send(const nlohmann::json& message);
    nlohmann::json Receive(std::chrono::steady_clock::time_point deadline);

    std::filesystem::path profile;
    pid_t pid = -1;
    int toBrowser = -1;
    int fromBrowser = -1;
    std::string pending;  // bytes read past the last whole message
    std::string sessionId;
    int nextId = 0;
};

}  // namespace server_test
