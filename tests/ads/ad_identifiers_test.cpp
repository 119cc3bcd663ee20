/*
 * Checks how advertising identifiers are read from configuration, and the exact errors for bad
 * ones. Ads builds the JSON for the section, ReadConfig wraps it under "ads", and ReadFile writes
 * it to a folder and loads it into a fresh world. A fault surfaces as a LoadError, whose file,
 * path and problem the tests compare.
 */
#include "ads/ad_identifiers.hpp"

#include "ads/register_ads.hpp"
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/configuration.hpp"
#include "platform/data/load_error.hpp"
#include "platform/data/registry.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace game {
namespace ad_identifiers_test {
namespace {

// The identifiers as a config.json of their own assets folder holds them, with one part replaced, read
// as a world's build reads the file, with the sections the game's advertising adds.
AdIdentifiers ReadFile(const std::string& config) {
    testsupport::TempFolder folder("ad-identifiers");
    std::ofstream(folder.File("config.json")) << config;
    platform::Registry registry;
    // The sections must be registered before Load is handed registry.Sections().
    RegisterAds(registry);
    platform::World world;
    auto& assets = world.AddService<platform::Assets>(world, folder.Path());
    platform::Configuration::Load(world, assets, registry.Sections());
    return AdIdentifiers::Of(world);
}

// The wrapping key is why the error paths expected below begin with "/ads".
AdIdentifiers ReadConfig(const std::string& ads) { return ReadFile(R"({"ads": )" + ads + "}"); }

std::string Ads(const std::string& testDevice, const std::string& productionBanner, bool withSample = true) {
    // The sample units differ from the production ones ("r" against "pr"), so reading one set in
    // place of the other would fail the test.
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
    // The first three cases each spoil one part of an otherwise full section: uppercase digits, an
    // empty banner, no sample. The last also lacks most keys, yet the unknown one is what must be
    // reported.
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
            // Reached only if nothing was thrown, so a bad section that loads fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const platform::LoadError& e) {
            EXPECT_EQ(e.file, "config.json");
            EXPECT_EQ(e.jsonPath, bad.path);
            // Only the start of the message is compared, so the problem may go on with further
            // detail after the expected text.
            EXPECT_EQ(e.problem.substr(0, std::string(bad.problem).size()), bad.problem);
        }
    }
}

TEST(AdIdentifiers, AFileWithoutThemIsReadButAskingForThemIsALoadError) {
    try {
        ReadFile("{}");
        ADD_FAILURE() << "accepted";
    } catch (const platform::LoadError& e) {
        // what() is expected to join file, path and problem with ": ", and the path names the
        // section although the file has none.
        EXPECT_EQ(e.what(), std::string("config.json: /ads: expected the advertising identifiers"));
    }
}

}  // namespace
}  // namespace ad_identifiers_test
}  // namespace game
