/*
 * Feeds small JSON texts to ServicesSettings::FromJson and checks the resulting settings or the
 * LoadError that comes instead. The fixture's Read supplies the world, the assets and a load
 * context placed at "services", so reported paths look as they would for the whole config.json.
 * The first two tests cover defaults, lookups by identifier and the choice of language. The last
 * one pins the file, the path and the full wording of each refusal.
 */
#include "platform/services/services_settings.hpp"

#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/load_context.hpp"
#include "platform/data/load_error.hpp"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace services_settings_test {
namespace {

// The "services" object of config.json, read where the file holds it.
struct ServicesSettingsTest : ::testing::Test {
    // Declared before assets, which is built from it; members are initialised in the order of
    // declaration.
    World world;
    Assets assets{world, "."};

    // Takes the content of the "services" object, not a whole config.json. The text must be
    // well-formed JSON, because a syntax error would leave as nlohmann's own exception and not as
    // the LoadError the refusal test catches.
    ServicesSettings Read(const std::string& text) {
        LoadContext ctx(world, assets, "config.json");
        // Kept in a named variable so that it lives until FromJson has returned; the paths of
        // errors raised in there begin with /services.
        auto scope = ctx.Enter("services");
        return ServicesSettings::FromJson(nlohmann::json::parse(text), ctx);
    }
};

TEST_F(ServicesSettingsTest, ReadsWhatIsGivenAndKeepsTheDefaultsForTheRest) {
    // A JSON null counts as nothing given, not as a wrong type, whereas the empty list in the
    // refusal test is an error.
    const ServicesSettings none = Read("null");
    EXPECT_DOUBLE_EQ(none.LatencySeconds(), 0.15);
    EXPECT_EQ(none.player.english, "Player");

    const ServicesSettings s = Read(R"({"latencyMs": 40, "player": "Ana",
        "leaderboards": [{"id": "best", "name": "Best scores"}],
        "achievements": [{"id": "first", "description": "Finish a run"}, {"id": "second"}]})");
    // The file holds milliseconds and the accessor gives seconds: 40 becomes 0.04, and the default
    // of 0.15 stands for 150 ms.
    EXPECT_DOUBLE_EQ(s.LatencySeconds(), 0.04);
    EXPECT_EQ(s.player.english, "Ana");
    EXPECT_EQ(s.player.In(Language::Portuguese), "Ana") << "a plain string serves every language";
    // The lookup gives null for an unknown identifier, so this has to stop the test before the
    // next line follows the pointer.
    ASSERT_NE(s.FindLeaderboard("best"), nullptr);
    EXPECT_EQ(s.FindLeaderboard("best")->name.english, "Best scores");
    ASSERT_NE(s.FindAchievement("first"), nullptr);
    EXPECT_EQ(s.FindAchievement("first")->name.english, "first") << "an entry without a name shows its identifier";
    EXPECT_EQ(s.FindAchievement("first")->description.english, "Finish a run");
    EXPECT_EQ(s.FindAchievement("third"), nullptr);
    EXPECT_TRUE(s.panelSprite.empty());
    EXPECT_TRUE(s.url.empty()) << "the device's own platform unless a server is named";

    const ServicesSettings online = Read(R"({"url": "http://127.0.0.1:8080/", "connectTimeoutMs": 500, "timeoutMs": 2000})");
    // The slash after the port is dropped on reading; a path such as "/x" can then be appended
    // without doubling it.
    EXPECT_EQ(online.url, "http://127.0.0.1:8080") << "request paths follow the address";
    EXPECT_EQ(online.connectTimeoutMs, 500);
    EXPECT_EQ(online.timeoutMs, 2000);
}

TEST_F(ServicesSettingsTest, NamesAndDescriptionsFollowTheLanguageAndFallBackToEnglish) {
    const ServicesSettings s = Read(R"({"player": {"en": "Player", "pt": "Jogador"},
        "leaderboards": [{"id": "best", "name": {"en": "Best scores", "pt": "Melhores pontuações"}}],
        "achievements": [{"id": "first", "name": {"en": "First flight"},
                          "description": {"en": "Finish a run", "pt": "Termine uma partida"}}]})");
    EXPECT_EQ(s.player.In(Language::English), "Player");
    EXPECT_EQ(s.player.In(Language::Portuguese), "Jogador");
    EXPECT_EQ(s.FindLeaderboard("best")->name.In(Language::Portuguese), "Melhores pontuações");
    // The fallback works for each text on its own: this entry has a Portuguese description, which
    // is still used two lines below in the checks, although its name falls back.
    EXPECT_EQ(s.FindAchievement("first")->name.In(Language::Portuguese), "First flight") << "no Portuguese: the English";
    EXPECT_EQ(s.FindAchievement("first")->description.In(Language::Portuguese), "Termine uma partida");
    EXPECT_EQ(s.FindAchievement("first")->description.In(Language::English), "Finish a run");
}

TEST_F(ServicesSettingsTest, RefusesWhatThePlatformCannotUseAtItsPath) {
    struct Bad {
        const char* text;
        const char* path;
        const char* problem;
    };
    // A wrong value or an unknown key is reported at its own path, a missing key at the object
    // that lacks it. List positions count from zero, and a repeated identifier is reported where
    // it occurs again: of "a", "b", "a" the third entry is at fault, hence
    // /services/achievements/2/id.
    const Bad cases[] = {
        {R"({"latencyMs": 70000})", "/services/latencyMs", "expected milliseconds from 0 to 60000, got 70000"},
        {R"({"latencyMs": -1})", "/services/latencyMs", "expected milliseconds from 0 to 60000, got -1"},
        {R"({"url": "127.0.0.1:8080"})", "/services/url",
         "expected an http:// or https:// address such as http://127.0.0.1:8080, or empty for the device's own "
         "platform, got \"127.0.0.1:8080\""},
        {R"({"url": 8080})", "/services/url", "expected a string, got 8080"},
        {R"({"timeoutMs": 0})", "/services/timeoutMs", "expected whole milliseconds from 1 to 600000, got 0"},
        {R"({"connectTimeoutMs": 1.5})", "/services/connectTimeoutMs", "expected a whole number, got 1.5"},
        {R"({"player": ""})", "/services/player", "expected a non-empty name, got \"\""},
        {R"({"player": {"en": ""}})", "/services/player", "expected a non-empty name, got {\"en\":\"\"}"},
        {R"({"player": {"pt": "Jogador"}})", "/services/player",
         "expected a string, or an object of \"en\" and \"pt\" strings (\"en\" required), got {\"pt\":\"Jogador\"}"},
        {R"({"player": {"en": "Player", "fr": "Joueur"}})", "/services/player/fr",
         "unknown key \"fr\" of a translated text; expected one of en, pt"},
        {R"({"achievements": [{"id": "a", "name": {"en": "A", "pt": 1}}]})", "/services/achievements/0/name/pt",
         "expected a string, got 1"},
        {R"({"leaderboards": {"id": "best"}})", "/services/leaderboards", "expected a list, got {\"id\":\"best\"}"},
        {R"({"leaderboards": [{"name": "Best"}]})", "/services/leaderboards/0", "missing key \"id\" of ServicesEntry"},
        {R"({"achievements": [{"id": "a"}, {"id": ""}]})", "/services/achievements/1/id", "expected a non-empty identifier, got \"\""},
        {R"({"achievements": [{"id": "a"}, {"id": "b"}, {"id": "a"}]})", "/services/achievements/2/id",
         "expected an identifier not used before"},
        {R"({"latency": 5})", "/services/latency",
         "unknown key \"latency\" of ServicesSettings; expected one of latencyMs, url, connectTimeoutMs, timeoutMs, player, leaderboards, achievements, "
         "panelSprite, primaryButtonSprite, secondaryButtonSprite"},
        {R"([])", "/services", "expected an object of ServicesSettings keys (latencyMs, url, connectTimeoutMs, "
                               "timeoutMs, player, leaderboards, achievements, panelSprite, primaryButtonSprite, secondaryButtonSprite), got []"},
    };
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.text);
        try {
            Read(bad.text);
            // Reached when Read throws nothing. It records the failure without leaving the test,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file, "config.json");
            EXPECT_EQ(e.jsonPath, bad.path);
            // Compares the whole text, so adding, renaming or reordering a settings key also
            // changes the two expected messages that list the keys.
            EXPECT_EQ(e.problem, bad.problem);
        }
    }
}

}  // namespace
}  // namespace services_settings_test
}  // namespace platform
