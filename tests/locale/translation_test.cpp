/*
 * Loads the Portuguese and English text files as Translation assets and checks their words, then
 * feeds hand-written JSON to Translation::Parse to pin down what it refuses. Texts are reached in
 * two ways that must agree: as plain members, and by field name through Find, which answers a
 * pointer. A refused text arrives as a platform::LoadError carrying the file, the place in the
 * JSON and the problem. Each test builds its own GameWorld, whose assets serve both loading and
 * parsing.
 */
#include "locale/translation.hpp"

#include "platform/data/assets.hpp"
#include "platform/data/load_error.hpp"
#include "support/game_world.hpp"

#include <gtest/gtest.h>

#include <string>

namespace translation_test {
namespace {

using game::Translation;

TEST(TranslationTest, BothLanguagesLoadEveryText) {
    testsupport::GameWorld game;
    auto ptbr = game.assets().Load<Translation>("lang/ptbr.json");
    auto enUS = game.assets().Load<Translation>("lang/enUS.json");
    EXPECT_EQ(ptbr->Play, "Jogar");
    EXPECT_EQ(enUS->Play, "Play");
    EXPECT_EQ(ptbr->paused, "Pausado");
    EXPECT_EQ(enUS->resume, "Resume");
    // The message names the asset as well, since the loop alone would not tell which of the two
    // languages has the empty text.
    for (const Translation* t : {ptbr.get(), enUS.get()})
        for (const std::string* text : {&t->Play, &t->Options, &t->Skins, &t->Music, &t->SFX, &t->rewardAd,
                                        &t->warning, &t->topScores, &t->replay, &t->paused, &t->resume})
            EXPECT_FALSE(text->empty()) << t->AssetPath();
    EXPECT_EQ(ptbr->AssetPath(), "lang/ptbr.json");
}

// The menu's labels name their text by field; both languages fill each one, and differently wherever
// the words differ, so a label left in English in the Portuguese file shows up here.
TEST(TranslationTest, EveryLabelHasItsOwnTextInBothLanguages) {
    testsupport::GameWorld game;
    auto ptbr = game.assets().Load<Translation>("lang/ptbr.json");
    auto enUS = game.assets().Load<Translation>("lang/enUS.json");
    struct Case {
        const char* field;
        const char* en;
        const char* pt;
    };
    const Case cases[] = {
        {"signIn", "Sign in", "Entrar"},       {"playWithout", "Play without", "Jogar sem entrar"},
        {"retry", "Retry", "Tentar de novo"},  {"quitQuestion", "Quit?", "Sair do jogo?"},
        {"yes", "Yes", "Sim"},                 {"no", "No", "Não"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Find answers null for a name that is no text, so this stops the test before the pointer
        // is read.
        ASSERT_NE(enUS->Find(c.field), nullptr);
        EXPECT_EQ(*enUS->Find(c.field), c.en);
        EXPECT_EQ(*ptbr->Find(c.field), c.pt);
    }
    // Names are matched with their letter case. A match gives the address of the member itself and
    // not of a copy, which is why the next check compares pointers.
    EXPECT_EQ(enUS->Find("Replay"), nullptr);
    EXPECT_EQ(enUS->Find("replay"), &enUS->replay);
}

TEST(TranslationTest, AFileMissingATextOrWithAStrayOrRepeatedOneIsRefused) {
    testsupport::GameWorld game;
    // Every text but "replay".
    std::string all =
        R"("Play": "a", "Options": "b", "Skins": "c", "Music": "d", "SFX": "e", "rewardAd": "f", "warning": "g", "topScores": "h")";
    // Each turn appends a piece such as , "quit": "x" to the body. The braces stay off, so a case
    // can still add further keys before closing the object.
    for (const char* key : {"signIn", "signOut", "leaderboard", "achievements", "quit", "close", "side", "left",
                            "right", "character", "trail", "skinDiz", "skinNyan", "trailClouds", "trailStars",
                            "trailRainbow", "musicStage", "musicNyan", "playWithout", "retry", "quitQuestion",
                            "yes", "no", "paused", "resume", "restart", "menu", "dragToDodge", "signedInAs",
                            "signInForLeaderboard", "signInForAchievements", "extraLifeNext", "watchToEnd", "gameOver",
                            "yourScore", "best", "newBest", "achievementUnlocked", "firstFlight", "doubleUp", "fifty"})
        all += std::string(R"(, ")") + key + R"(": "x")";
    struct Case {
        std::string text;
        std::string where;
        std::string problem;
    };
    // A missing key has no element of its own to point at, so it is reported at the root, as is
    // text that does not parse; a wrong, unknown or repeated key is reported at its own path.
    const Case cases[] = {
        {"{" + all + "}", "/", "missing key \"replay\" of Translation"},
        {"{" + all + R"(, "replay": 3})", "/replay", "expected a string, got 3"},
        // Letter case matters.
        {"{" + all + R"(, "replay": "i", "Replay": "j"})", "/Replay", "unknown key \"Replay\" of Translation; expected one of Play, "},
        // A second text for a key would silently win over the first.
        {"{" + all + R"(, "replay": "i", "Play": "z"})", "/Play", "duplicate key \"Play\""},
        {"[]", "/", "expected an object of Translation keys (Play, Options, "},
        {"{", "/", "syntax error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Reaching ADD_FAILURE means Parse returned instead of throwing. An exception of another
        // type is not caught here and fails the test by itself.
        try {
            Translation::Parse(game.assets(), c.text, "lang/xx.json");
            ADD_FAILURE() << "accepted";
        } catch (const platform::LoadError& e) {
            EXPECT_EQ(e.file, "lang/xx.json");
            EXPECT_EQ(e.jsonPath, c.where) << e.what();
            // The problem is searched for as a part of the message, so a case can stop in the
            // middle of the list of expected keys.
            EXPECT_NE(e.problem.find(c.problem), std::string::npos) << e.what();
        }
    }
    // The same body with its one missing text is accepted, which shows that the refusals above
    // come from each case's own change.
    EXPECT_EQ(Translation::Parse(game.assets(), "{" + all + R"(, "replay": "i"})", "lang/xx.json")->replay, "i");
}

}  // namespace
}  // namespace translation_test
