// The reachability check with a query of the test's own: the flag starts true, follows each answer
// whenever it comes, is asked again every interval, and an answer for a checker that is gone is dropped.
#include "net/internet_checker.hpp"

#include "platform/core/game_object.hpp"
#include "platform/web/reachability.hpp"
#include "support/game_world.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using game::InternetChecker;
using platform::Reachability;
using testsupport::GameWorld;

// Holds the asks until the test answers them, as a platform answering later would.
struct PendingAsks {
    std::vector<Reachability::Answer> asks;
    void Install(GameWorld& game) {
        game.world().GetOrAddService<Reachability>().SetQuery([this](Reachability::Answer a) { asks.push_back(std::move(a)); });
    }
    void AnswerAll(bool reachable) {
        auto answering = std::move(asks);
        asks.clear();
        for (auto& a : answering) a(reachable);
    }
};

InternetChecker& SpawnChecker(GameWorld& game, float interval) {
    return *game.Spawn({{"name", "Checker"}, {"components", {{{"type", "InternetChecker"}, {"checkInterval", interval}}}}})
                .GetComponent<InternetChecker>();
}

TEST(InternetCheckerTest, TheFlagIsTrueUntilAnAnswerSaysOtherwiseAndFollowsEveryAnswer) {
    GameWorld game;
    game.LoadEmptyScene();
    PendingAsks pending;
    pending.Install(game);
    InternetChecker& checker = SpawnChecker(game, 2);
    EXPECT_TRUE(checker.Connection());  // asked at creation, nothing answered yet: never blocks
    ASSERT_EQ(pending.asks.size(), 1u);
    pending.AnswerAll(false);
    EXPECT_FALSE(checker.connectionState);
    game.StepSeconds(2.1f);
    ASSERT_EQ(pending.asks.size(), 1u) << "asked again after the interval";
    pending.AnswerAll(true);
    EXPECT_TRUE(checker.Connection());
}

TEST(InternetCheckerTest, ItAsksOncePerIntervalWhileItLives) {
    GameWorld game;
    game.LoadEmptyScene();
    PendingAsks pending;
    pending.Install(game);
    SpawnChecker(game, 3);
    game.StepSeconds(9.5f);
    EXPECT_EQ(pending.asks.size(), 4u);  // at 0, 3, 6 and 9 seconds
}

TEST(InternetCheckerTest, WithoutAnyoneToAskTheFlagStaysTrue) {
    GameWorld game;
    game.LoadEmptyScene();
    InternetChecker& checker = SpawnChecker(game, 1);
    game.StepSeconds(3);
    EXPECT_TRUE(checker.connectionState);
}

TEST(InternetCheckerTest, AnAnswerArrivingAfterTheCheckerIsGoneIsDropped) {
    GameWorld game;
    game.LoadEmptyScene();
    PendingAsks pending;
    pending.Install(game);
    InternetChecker& first = SpawnChecker(game, 1);
    EXPECT_EQ(InternetChecker::instance.get(), &first);
    InternetChecker& second = SpawnChecker(game, 1);
    EXPECT_EQ(InternetChecker::instance.get(), &first) << "a second checker leaves the instance alone";
    second.connectionState = true;
    game.world().Destroy(first.gameObject());
    game.Step();
    EXPECT_FALSE(InternetChecker::instance);
    pending.AnswerAll(false);  // the first checker's answers must not land anywhere
    EXPECT_FALSE(second.connectionState) << "the second checker's own answer lands";
}

}  // namespace
