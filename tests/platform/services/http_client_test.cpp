// The HTTP client's own side of a missing or unusable libcurl: requests are answered, not lost, and
// only at Deliver, with the reason the library could not be loaded.
#include "platform/services/online/http_client.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace http_client_test {
namespace {

using platform::HttpClient;
using platform::HttpRequest;
using platform::HttpResponse;

TEST(HttpClient, LoadsTheSystemsLibcurl) {
    HttpClient client({"http://127.0.0.1:1"});
    EXPECT_TRUE(client.CanSend()) << client.LoadProblem();
    EXPECT_EQ(client.LoadProblem(), "");
}

TEST(HttpClient, WithoutAUsableLibcurlEveryRequestIsAnsweredUnreachableAtDeliver) {
    struct Case {
        const char* library;
        const char* reason;  // a part of the reason the answers carry
    };
    const Case cases[] = {
        {"libcurl-missing-for-this-test.so.4", "libcurl-missing-for-this-test.so.4"},
        {"libm.so.6", "libm.so.6 has no curl_easy_init"},  // a library, but not libcurl
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        HttpClient client({"http://127.0.0.1:1", 100, 100, c.library});
        EXPECT_FALSE(client.CanSend());
        EXPECT_NE(client.LoadProblem().find(c.reason), std::string::npos) << client.LoadProblem();

        std::vector<std::string> answered;
        std::vector<HttpResponse> responses;
        for (const char* path : {"/health", "/v1/me"}) {
            client.Send(HttpRequest{"GET", path, "", ""}, [&answered, &responses, path](HttpResponse r) {
                answered.emplace_back(path);
                responses.push_back(std::move(r));
            });
        }
        EXPECT_TRUE(answered.empty()) << "answers come at Deliver, never inside Send";
        EXPECT_EQ(client.Outstanding(), 2u);
        client.Deliver();
        EXPECT_EQ(answered, (std::vector<std::string>{"/health", "/v1/me"}));
        EXPECT_EQ(client.Outstanding(), 0u);
        for (const HttpResponse& r : responses) {
            EXPECT_EQ(r.transport, HttpResponse::Transport::Unreachable);
            EXPECT_EQ(r.status, 0);
            EXPECT_NE(r.error.find("libcurl cannot be loaded"), std::string::npos) << r.error;
            EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        }
    }
}

}  // namespace
}  // namespace http_client_test
