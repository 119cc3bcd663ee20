/*
 * Checks that Base64 text decodes back to the bytes it came from and that malformed text is
 * refused.
 */
#include "protocol/base64.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace base64_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(Base64, RoundTripsEveryLengthAndRefusesWhatIsNotBase64) {
    Bytes bytes;
    // The vector grows after each check, so lengths 0 to 7 are tried and each padding case comes
    // up at least twice.
    for (int n = 0; n < 8; ++n) {
        const std::string text = protocol::Base64::Encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(protocol::Base64::Decode(text), bytes);
        bytes.push_back(static_cast<std::uint8_t>(255 - n * 37));
    }
    EXPECT_EQ(protocol::Base64::Encode({'M', 'a'}), "TWE=");
    for (const char* bad : {"TWE", "TW=E", "T===", "TWE=TWE=", "TW\nE"}) EXPECT_FALSE(protocol::Base64::Decode(bad)) << bad;
}

}  // namespace
}  // namespace base64_test
