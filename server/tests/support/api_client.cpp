/*
 * Sends test requests over one HTTP client and flattens each result into an ApiReply. Every
 * request passes through Auth for its headers and Reply for its outcome, so a lost connection
 * shows as status 0, not as an exception.
 */
#include "support/api_client.hpp"

#include <gtest/gtest.h>

namespace server_test {

ApiClient::ApiClient(int port) : http("127.0.0.1", port) {
    http.set_connection_timeout(5, 0);
    http.set_read_timeout(10, 0);
    http.set_tcp_nodelay(true);
}

httplib::Headers ApiClient::Auth(const std::string& token) const {
    if (token.empty()) return {};
    return {{"Authorization", "Bearer " + token}};
}

ApiReply ApiClient::Reply(const httplib::Result& result) {
    ApiReply reply;
    if (!result) return reply;
    reply.status = result->status;
    reply.raw = result->body;
    reply.contentType = result->get_header_value("Content-Type");
    reply.retryAfter = result->get_header_value("Retry-After");
    // With exceptions off, a body that is not JSON becomes a discarded value; raw still holds the
    // text.
    reply.body = nlohmann::json::parse(reply.raw, nullptr, false);
    return reply;
}

ApiReply ApiClient::Get(const std::string& path, const std::string& token) { return Reply(http.Get(path, Auth(token))); }

ApiReply ApiClient::Post(const std::string& path, const std::string& body, const std::string& token) {
    return Reply(http.Post(path, Auth(token), body, "application/json"));
}

ApiReply ApiClient::Post(const std::string& path, const nlohmann::json& body, const std::string& token) {
    return Post(path, body.dump(), token);
}

// EXPECT, since ASSERT cannot be used in a function that returns a value; on failure the caller
// gets an account with empty fields.
TestAccount ApiClient::CreateAccount(const std::string& displayName) {
    const ApiReply reply = Post("/v1/accounts", displayName.empty() ? nlohmann::json::object() : nlohmann::json{{"displayName", displayName}});
    EXPECT_EQ(reply.status, 201) << reply.raw;
    if (reply.status != 201) return {};
    return {reply.body.value("playerId", ""), reply.body.value("token", ""), reply.body.value("displayName", "")};
}

}  // namespace server_test
