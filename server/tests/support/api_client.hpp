#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>

namespace server_test {

struct ApiReply {
    int status = 0;  // 0 when no answer came
    nlohmann::json body;
    std::string raw;
    std::string contentType;
    std::string retryAfter;
};

struct TestAccount {
    std::string playerId;
    std::string token;
    std::string displayName;
};

// A client of the JSON API on loopback, as the game's would be: bodies as JSON, the token as a bearer.
class ApiClient {
public:
    explicit ApiClient(int port);

    ApiReply Get(const std::string& path, const std::string& token = "");
    ApiReply Post(const std::string& path, const std::string& body, const std::string& token = "");
    ApiReply Post(const std::string& path, const nlohmann::json& body, const std::string& token = "");
    // Creates an account; fails the test when that does not answer 201.
    TestAccount CreateAccount(const std::string& displayName = "");

private:
    ApiReply Reply(const httplib::Result& result);
    httplib::Headers Auth(const std::string& token) const;

    httplib::Client http;
};

}  // namespace server_test
