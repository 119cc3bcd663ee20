#include "ads/ad_identifiers.hpp"

#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/load_error.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace game {
namespace ad_identifiers_test {
namespace {

// The identifiers as a config.json of their own assets folder holds them, with one part replaced.
AdIdentifiers ReadConfig(const std::string& ads) {
    testsupport::TempFolder folder("ad-identifiers");
    std::ofstream(folder.File("config.json")) << R"({"scenes": ["scenes/menu.json"], "ads": )" << ads << "}";
    platform::World world;
    world.AddService<platform::Assets>(world, folder.Path());
    return AdIdentifiers::Of(world);
}

std::string Ads(const std::string& testDevice, const std::string& productionBanner, bool withSample = true) {
    const std::string units = R"({"banner": "b", "interstitial": "i", "rewardedVideo": "r"})";
    return R"({"applicationId": "app", "testDevice": ")" + testDevice +
           R"(", "production": {"banner": ")" + productionBanner + R"(", "interstitial": "pi", "rewardedVideo": "pr"})" +
           (withSample ? ", \"sample\": " + units : std::string()) + "}";
}

TEST(AdIdentifiers, EveryIdentifierIsRequiredAndTheTestDeviceIsHexadecimal) {
    const std::string device = "0123456789abcdef0123456789abcdef";
    const AdIdentifiers ids = ReadConfig(Ads(device, "pb"));
    EXPECT_EQ(ids.applicationId, "app");
    EXPECT_EQ(ids.testDevice, device);
    EXPECT_EQ(ids.production.banner, "pb");
    EXPECT_EQ(ids.sample.rewardedVideo, "r");

    struct Bad {
        std::string ads;
        const char* path;
        const char* problem;
    };
    const Bad cases[] = {
        {Ads("0123456789ABCDEF0123456789ABCDEF", "pb"), "/ads/testDevice",
         "expected 32 lowercase hexadecimal digits, got \"0123456789ABCDEF0123456789ABCDEF\""},
        {Ads(device, ""), "/ads/production/banner", "expected a non-empty identifier, got \"\""},
        {Ads(device, "pb", false), "/ads", "missing key \"sample\" of AdIdentifiers"},
        {R"({"applicationId": "app", "appId": "x"})", "/ads/appId", "unknown key \"appId\" of AdIdentifiers"},
    };
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.ads);
        try {
            ReadConfig(bad.ads);
            ADD_FAILURE() << "accepted";
        } catch (const platform::LoadError& e) {
            EXPECT_EQ(e.file, "config.json");
            EXPECT_EQ(e.jsonPath, bad.path);
            EXPECT_EQ(e.problem.substr(0, std::string(bad.problem).size()), bad.problem);
        }
    }
}

}  // namespace
}  // namespace ad_identifiers_test
}  // namespace game
