// Routes as the client fills them in and as the server matches them.
#include "protocol/route.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace route_test {
namespace {

using protocol::routes::kHealth;
using protocol::routes::kReadSaveVersion;
using protocol::routes::kReportScore;

TEST(Route, FillsItsSegmentsInOrderAndMatchesThePathItMakes) {
    EXPECT_EQ(kHealth.Path(), "/health");
    EXPECT_EQ(kReportScore.Path({"board"}), "/v1/leaderboards/board/scores");
    EXPECT_EQ(kReadSaveVersion.Path({"record", "12"}), "/v1/saves/record/versions/12");

    std::smatch m;
    const std::string path = kReadSaveVersion.Path({"record", "12"});
    ASSERT_TRUE(std::regex_match(path, m, std::regex(kReadSaveVersion.Pattern())));
    EXPECT_EQ(m[1], "record");
    EXPECT_EQ(m[2], "12");
    // A segment never spans a slash, so one route does not answer for a longer path.
    EXPECT_FALSE(std::regex_match(kReportScore.Path({"a/b"}), std::regex(kReportScore.Pattern())));
    EXPECT_FALSE(std::regex_match(std::string("/v1/leaderboards//scores"), std::regex(kReportScore.Pattern())));
}

}  // namespace
}  // namespace route_test
