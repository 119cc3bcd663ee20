#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace server {

// A request the server refuses: the HTTP status and one line the client's developer can act on. Thrown
// before anything is written, or inside the transaction that it then rolls back, so nothing is stored.
class ApiError : public std::runtime_error {
public:
    ApiError(int status, const std::string& message, std::optional<int> retryAfterSeconds = std::nullopt)
        : std::runtime_error(message), status(status), retryAfterSeconds(retryAfterSeconds) {}

    int Status() const { return status; }
    std::optional<int> RetryAfterSeconds() const { return retryAfterSeconds; }

private:
    int status;
    std::optional<int> retryAfterSeconds;
};

}  // namespace server
