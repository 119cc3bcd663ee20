/*
 * Checks how the advertisement settings are read from JSON: milliseconds become seconds, absent
 * keys keep their defaults, and a bad value is refused with its place in the file. Every case goes
 * through Read, which parses the text and reads it under the same "adNetwork" scope, so the
 * expected paths start there.
 */
#include "platform/adnet/ad_network_settings.hpp"

#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/load_context.hpp"
#include "platform/data/load_error.hpp"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace ad_network_settings_test {
namespace {

AdNetworkSettings Read(const std::string& text) {
    World world;
    Assets assets(world, ".");
    LoadContext ctx(world, assets, "config.json");
    // The scope has to stay alive until FromJson returns, since it puts "adNetwork" in front of
    // the paths in errors.
    auto scope = ctx.Enter("adNetwork");
    return AdNetworkSettings::FromJson(nlohmann::json::parse(text), ctx);
}

TEST(AdNetworkSettings, MillisecondsInTheFileAreSecondsOfGameTime) {
    // A null section is accepted and gives the defaults.
    const AdNetworkSettings defaults = Read("null");
    EXPECT_DOUBLE_EQ(defaults.LoadDelaySeconds(), 1.5);
    EXPECT_DOUBLE_EQ(defaults.CloseButtonDelaySeconds(), 1.0);
    EXPECT_DOUBLE_EQ(defaults.VideoLengthSeconds(), 5.0);

    const AdNetworkSettings s =
        Read(R"({"loadDelayMs": 250, "videoLengthMs": 0, "pictures": ["sprites/a.svg", "sprites/b.svg"]})");
    // Only the keys given change: 250 ms becomes 0.25 s, the absent close delay keeps its 1 s, and
    // a length of 0 is taken as a value and not as unset.
    EXPECT_DOUBLE_EQ(s.LoadDelaySeconds(), 0.25);
    EXPECT_DOUBLE_EQ(s.CloseButtonDelaySeconds(), 1.0);
    EXPECT_DOUBLE_EQ(s.VideoLengthSeconds(), 0.0);
    EXPECT_EQ(s.pictures, (std::vector<std::string>{"sprites/a.svg", "sprites/b.svg"}));
}

TEST(AdNetworkSettings, RefusesBadValuesAtTheirPath) {
    struct Bad {
        const char* text;
        const char* path;
        const char* problem;
    };
    // 600001 is one past the upper limit. An array element is named by its index from 0, so the
    // second picture is at /1.
    for (const Bad& bad : {Bad{R"({"closeButtonDelayMs": 600001})", "/adNetwork/closeButtonDelayMs",
                               "expected milliseconds from 0 to 600000, got 600001"},
                           Bad{R"({"pictures": ["a.svg", 3]})", "/adNetwork/pictures/1", "expected a string, got 3"},
                           Bad{R"({"banner": "a.svg"})", "/adNetwork/banner", "unknown key \"banner\" of AdNetworkSettings"}}) {
        SCOPED_TRACE(bad.text);
        try {
            Read(bad.text);
            // ADD_FAILURE does not leave the test, so the remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.jsonPath, bad.path);
            // Only the start of the message is compared, so more text may follow it.
            EXPECT_EQ(e.problem.substr(0, std::string(bad.problem).size()), bad.problem);
        }
    }
}

}  // namespace
}  // namespace ad_network_settings_test
}  // namespace platform
