// The pieces under the API that need no database: base64, the token bucket, token helpers.
#include "base64.hpp"
#include "rate_limiter.hpp"
#include "secure_token.hpp"

#include <gtest/gtest.h>

namespace server_test {
namespace {

TEST(Base64Test, RoundTripsAndRefusesTextThatIsNotCanonical) {
    const std::vector<std::pair<std::vector<std::uint8_t>, std::string>> known = {
        {{}, ""}, {{'f'}, "Zg=="}, {{'f', 'o'}, "Zm8="}, {{'f', 'o', 'o'}, "Zm9v"}, {{0xFF, 0x00, 0xFE, 0x01}, "/wD+AQ=="}};
    for (const auto& [bytes, text] : known) {
        EXPECT_EQ(server::Base64::Encode(bytes), text);
        EXPECT_EQ(server::Base64::Decode(text), bytes) << text;
        EXPECT_EQ(server::Base64::DecodedSize(text), bytes.size()) << text;
    }
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zh==", "Zm9=", "Zm=v", "Zm9v=AAA", "Zm9!", "Zm9v\n"})
        EXPECT_FALSE(server::Base64::Decode(bad).has_value()) << bad;
}

TEST(RateLimiterTest, BurstThenRefillAtTheRateWithBucketsApart) {
    server::RateLimiter limiter(2.0, 3.0);
    const auto t0 = server::RateLimiter::Clock::time_point{} + std::chrono::hours(1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(limiter.Take("a", t0).has_value()) << i;
    EXPECT_EQ(limiter.Take("a", t0), 1);
    EXPECT_FALSE(limiter.Take("b", t0).has_value());
    // Half a second refills one request at two a second; a long pause refills only up to the burst.
    EXPECT_FALSE(limiter.Take("a", t0 + std::chrono::milliseconds(500)).has_value());
    EXPECT_TRUE(limiter.Take("a", t0 + std::chrono::milliseconds(500)).has_value());
    const auto later = t0 + std::chrono::minutes(5);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(limiter.Take("a", later).has_value()) << i;
    EXPECT_TRUE(limiter.Take("a", later).has_value());
}

TEST(SecureTokenTest, RandomTokensDifferAndHashesAreSha256) {
    const std::string a = server::SecureToken::RandomHex(32), b = server::SecureToken::RandomHex(32);
    EXPECT_TRUE(server::SecureToken::IsLowerHex(a, 64));
    EXPECT_NE(a, b);
    EXPECT_EQ(server::SecureToken::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_TRUE(server::SecureToken::EqualInConstantTime(a, std::string(a)));
    EXPECT_FALSE(server::SecureToken::EqualInConstantTime(a, b));
    EXPECT_FALSE(server::SecureToken::EqualInConstantTime(a, a.substr(1)));
    const std::string code = server::SecureToken::RandomFrom("ABCD", 1000);
    EXPECT_EQ(code.find_first_not_of("ABCD"), std::string::npos);
    for (const char c : std::string("ABCD")) EXPECT_NE(code.find(c), std::string::npos) << c;
}

}  // namespace
}  // namespace server_test
