// config.json as BuildWorld reads it: once, against the sections the platform and the game add, every
// other top-level key refused, and every service made from it before the first frame.
#include "platform/app/build_world.hpp"

#include "platform/app/platform_types.hpp"
#include "platform/core/world.hpp"
#include "platform/data/configuration.hpp"
#include "platform/data/load_error.hpp"
#include "platform/data/registry.hpp"
#include "platform/physics/collision_layers.hpp"
#include "platform/services/services_settings.hpp"
#include "support/game_world.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace platform {
namespace build_world_config_test {
namespace {

// The messages are compared whole, so a section that is added, renamed or listed in another order
// changes this text and every expected message built from it. The order is by character code,
// which puts "adNetwork" before "ads" ('N' sorts before 's'). "ads" comes with the game's types,
// so the row that runs without them spells out its own shorter list.
const std::string kSections = "adNetwork, ads, collisionLayers, offline, scenes, services";

// A world of the platform's and the game's types (or the platform's only) on an assets folder holding
// only this config.json. Returns the message of the LoadError it throws, or "" when it builds.
std::string BuildError(const std::string& config, bool withGame = true) {
    // Each call has a folder of its own. Being declared first, it is destroyed after the registry
    // and the settings that refer to it.
    testsupport::TempFolder folder("build-world-config");
    std::filesystem::create_directories(folder.File("assets"));
    std::filesystem::create_directories(folder.File("data"));
    // The stream is a temporary, so it is flushed and closed at the end of this statement and
    // BuildWorld below reads the whole text. A named stream could still hold part of it in its
    // buffer.
    std::ofstream(folder.File("assets/config.json")) << config;
    // The settings keep only a pointer to this registry, so it has to be filled before BuildWorld
    // runs and has to live until it is done.
    Registry types;
    if (withGame) {
        testsupport::RegisterEverything(types);
    } else {
        RegisterPlatformTypes(types);
    }
    WorldSettings settings;
    settings.types = &types;
    settings.assetsDir = folder.File("assets");
    settings.dataDir = folder.File("data");
    try {
        // Only whether this throws matters here, so the result is dropped.
        BuildWorld(settings);
    } catch (const LoadError& e) {
        // The text is copied into the returned string before the exception object goes away. An
        // exception of another type is not caught here and fails the test instead of passing for a
        // refusal.
        return e.what();
    }
    // Every row of the table expects a message that is not empty, so a config accepted by mistake
    // fails the comparison.
    return "";
}

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores. Rows that leave out the last member run with the game's
// types.
struct BadConfig {
    const char* name;
    std::string config;
    std::string message;
    bool withGame = true;
};

// GoogleTest finds this through the namespace of BadConfig, so it has to stay beside the struct;
// without it a failing row would be printed as raw bytes.
void PrintTo(const BadConfig& c, std::ostream* os) { *os << c.name; }

class BuildWorldRefuses : public ::testing::TestWithParam<BadConfig> {};

TEST_P(BuildWorldRefuses, TheConfigWithOneMessageNamingTheFileThePathAndWhatWasExpected) {
    // Equality rather than a search for a fragment, so the path, the wording and the order of the
    // listed keys are all fixed by the row.
    EXPECT_EQ(BuildError(GetParam().config, GetParam().withGame), GetParam().message);
}

// BuildError writes no s.json, so each expected message has to come from the check of the config
// and not from loading a scene. Paths count list entries from zero: in ["s.json", 3] the bad entry
// is the second, hence /scenes/1. The function at the end names each test after its row instead of
// its position.
INSTANTIATE_TEST_SUITE_P(
    Config, BuildWorldRefuses,
    ::testing::Values(
        BadConfig{"MisspeltSection", R"({"scenes": ["s.json"], "adnetwrok": {"loadDelayMs": 10}})",
                  "config.json: /adnetwrok: unknown key \"adnetwrok\" of the configuration; expected one of " + kSections},
        BadConfig{"MisspeltSectionBesideAGoodOne", R"({"scenes": ["s.json"], "collisionLayers": {"Default": []}, "colisionLayers": {}})",
                  "config.json: /colisionLayers: unknown key \"colisionLayers\" of the configuration; expected one of " + kSections},
        // A misspelt key is reported even when a section beside it is bad too.
        BadConfig{"UnknownBeforeBadSection", R"({"scenes": 3, "zoom": 2})",
                  "config.json: /zoom: unknown key \"zoom\" of the configuration; expected one of " + kSections},
        // Without the game's types the game's own section is a key like any other.
        BadConfig{"GameSectionWithoutTheGame", R"({"scenes": ["s.json"], "ads": {}})",
                  "config.json: /ads: unknown key \"ads\" of the configuration; expected one of "
                  "adNetwork, collisionLayers, offline, scenes, services",
                  false},
        BadConfig{"NotAnObject", R"(["s.json"])", "config.json: /: expected an object of the sections " + kSections},
        BadConfig{"NoScenes", R"({"offline": false})", "config.json: /: expected a list \"scenes\" of scene files"},
        BadConfig{"ScenesNotAList", R"({"scenes": "s.json"})", "config.json: /scenes: expected a non-empty list of scene files"},
        BadConfig{"SceneNotAPath", R"({"scenes": ["s.json", 3]})",
                  "config.json: /scenes/1: expected a scene file path such as \"scenes/menu.json\""},
        BadConfig{"OfflineNotAFlag", R"({"scenes": ["s.json"], "offline": "yes"})", "config.json: /offline: expected true or false"},
        BadConfig{"ServicesNotAnObject", R"({"scenes": ["s.json"], "services": [1]})",
                  "config.json: /services: expected an object of ServicesSettings keys (latencyMs, url, connectTimeoutMs, "
                  "timeoutMs, player, leaderboards, achievements, panelSprite, primaryButtonSprite, secondaryButtonSprite), "
                  "got [1]"},
        BadConfig{"ServicesFieldOfTheWrongType", R"({"scenes": ["s.json"], "services": {"latencyMs": "fast"}})",
                  "config.json: /services/latencyMs: expected a number, got \"fast\""},
        BadConfig{"AdNetworkNotAnObject", R"({"scenes": ["s.json"], "adNetwork": true})",
                  "config.json: /adNetwork: expected an object of AdNetworkSettings keys (loadDelayMs, closeButtonDelayMs, "
                  "videoLengthMs, bannerPicture, pictures, closeButtonPicture), got true"},
        BadConfig{"AdNetworkFieldOfTheWrongType", R"({"scenes": ["s.json"], "adNetwork": {"pictures": "a.svg"}})",
                  "config.json: /adNetwork/pictures: expected a list, got \"a.svg\""},
        BadConfig{"CollisionLayersNotAnObject", R"({"scenes": ["s.json"], "collisionLayers": ["Default"]})",
                  "config.json: /collisionLayers: expected an object listing for each layer the layers it meets"},
        BadConfig{"CollisionLayerNotAList", R"({"scenes": ["s.json"], "collisionLayers": {"Default": "Default"}})",
                  "config.json: /collisionLayers/Default: expected a list of the layers \"Default\" meets"},
        BadConfig{"AdsNotAnObject", R"({"scenes": ["s.json"], "ads": "pub-1"})",
                  "config.json: /ads: expected an object of AdIdentifiers keys (applicationId, testDevice, production, sample), "
                  "got \"pub-1\""},
        BadConfig{"AdsFieldOfTheWrongType", R"({"scenes": ["s.json"], "ads": {"applicationId": 7}})",
                  "config.json: /ads/applicationId: expected a string, got 7"}),
    [](const ::testing::TestParamInfo<BadConfig>& info) { return std::string(info.param.name); });

// The game's real assets: every section is read into its struct once, and the services are made from
// them before any frame runs or any scene loads.
TEST(BuildWorldConfig, ReadsEverySectionOnceAndMakesTheServicesFromThem) {
    testsupport::GameWorld game;
    const Configuration* config = Configuration::Of(game.world());
    // The pointer is used right below, so a missing configuration must end the test here.
    ASSERT_NE(config, nullptr);
    const ServicesSettings* services = config->Find<ServicesSettings>();
    ASSERT_NE(services, nullptr);
    // The file is parsed a second time, independently of the configuration, so the expected values
    // follow the assets and adding a leaderboard needs no change here.
    std::ifstream file(std::filesystem::path(SWERVE_ASSETS_DIR) / "config.json");
    const nlohmann::json written = nlohmann::json::parse(file);
    // The parsed document is const, so indexing cannot add a missing key: the file has to contain
    // each key looked up here and below.
    EXPECT_EQ(services->leaderboards.size(), written["services"]["leaderboards"].size());
    EXPECT_EQ(services->achievements.size(), written["services"]["achievements"].size());
    // Guards the access to the first element below; two empty lists would pass the size comparison
    // above.
    ASSERT_FALSE(services->achievements.empty());
    EXPECT_EQ(services->achievements[0].id, written["services"]["achievements"][0]["id"]);
    const CollisionLayers* layers = game.world().FindService<CollisionLayers>();
    ASSERT_NE(layers, nullptr) << "made with the world, not at the first scene that needs it";
    // This one is written out by hand: another layer in the real config.json, or another order of
    // the names, needs a change here.
    EXPECT_EQ(layers->ListNames(), "\"Default\", \"Obstacles\"");
    // Still zero, so everything checked above existed without a single frame having run.
    EXPECT_EQ(game.world().time.frameCount, 0u);
}

}  // namespace
}  // namespace build_world_config_test
}  // namespace platform
