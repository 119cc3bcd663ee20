/*
 * Runs a table of addresses through the validator, where an empty problem text means the address
 * is accepted, and then checks how one address is normalised.
 */
#include "platform/services/online/service_url.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace service_url_test {
namespace {

TEST(ServiceUrl, AcceptsHttpAddressesOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1:8080", true}, {"https://games.example.org/swerve/", true}, {"http://[::1]:9000", true},
        {"http://localhost", true},      {"ftp://127.0.0.1", false},                  {"127.0.0.1:8080", false},
        {"http://", false},              {"http://host:0", false},                    {"http://host:70000", false},
        {"http://user:pw@host", false},  {"http://host/a?b=c", false},                {"http://ho st", false},
    };
    for (const auto& [url, ok] : cases) EXPECT_EQ(platform::ServiceUrl::Problem(url).empty(), ok) << url;
    // Both closing slashes go, while the one inside the path stays, so "/x//" ends as "/x".
    EXPECT_EQ(platform::ServiceUrl::Normalised("https://a.example/x//"), "https://a.example/x");
}

}  // namespace
}  // namespace service_url_test
