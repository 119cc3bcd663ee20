#pragma once

#include <string>

namespace platform {

// The address of an online game-services server: "http://" or "https://", a host, an optional port and
// an optional base path, such as "http://127.0.0.1:8080" or "https://games.example.org/swerve". Requests
// go to paths below it.
class ServiceUrl {
public:
    // What is wrong with `text` as an address, or empty when it can be used.
    static std::string Problem(const std::string& text);
    // The address without a trailing '/', so that request paths can follow it.
    static std::string Normalised(const std::string& text);
    // Describes what Problem accepts, for error messages.
    static constexpr const char* kExpected =
        "an http:// or https:// address such as http://127.0.0.1:8080, or empty for the device's own platform";
};

}  // namespace platform
