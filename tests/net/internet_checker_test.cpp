// The reachability check against the game-services platform, which is cut off by the world's
// Connectivity: the flag follows the platform at creation and again after every interval, and only then.
#include "net/internet_checker.hpp"

#include "platform/core/connectivity.hpp"
#include "platform/core/game_object.hpp"
#include "support/game_world.hpp"

#include <gtest/gtest.h>

namespace internet_checker_test {
namespace {

using game::InternetChecker;
using testsupport::GameWorld;

// The returned reference is to a component owned by the spawned object, so it dies with that
// object or with the world. The interval is in seconds of stepped time.
InternetChecker& SpawnChecker(GameWorld& game, float interval) {
    return *game.Spawn({{"name", "Checker"}, {"components", {{{"type", "InternetChecker"}, {"checkInterval", interval}}}}})
                .GetComponent<InternetChecker>();
}

void SetOffline(GameWorld& game, bool offline) { game.world().GetOrAddService<platform::Connectivity>().offline = offline; }

TEST(InternetCheckerTest, TheFlagFollowsThePlatformAtCreationAndAfterEachInterval) {
    struct Case {
        const char* label;
        bool offlineAtStart;
    };
    for (Case c : {Case{"online", false}, Case{"offline", true}}) {
        SCOPED_TRACE(c.label);
        GameWorld game;
        game.LoadEmptyScene();
        SetOffline(game, c.offlineAtStart);
        InternetChecker& checker = SpawnChecker(game, 2);
        // No frame has run since the spawn, so a right answer here can only come from the creation
        // itself.
        EXPECT_EQ(checker.Connection(), !c.offlineAtStart) << "answered at creation";
        // Turning the platform round makes a stale flag and a fresh one differ in both cases.
        SetOffline(game, !c.offlineAtStart);
        // 1.5 s falls short of the 2 s interval; the next second makes 2.5 s, past the first
        // repeat and well before a second one at 4 s.
        game.StepSeconds(1.5f);
        EXPECT_EQ(checker.connectionState, !c.offlineAtStart) << "not asked again before the interval";
        game.StepSeconds(1);
        EXPECT_EQ(checker.connectionState, c.offlineAtStart) << "asked again after the interval";
    }
}

TEST(InternetCheckerTest, TheFirstCheckerIsTheInstanceUntilItIsGone) {
    GameWorld game;
    game.LoadEmptyScene();
    InternetChecker& first = SpawnChecker(game, 1);
    SpawnChecker(game, 1);
    EXPECT_EQ(InternetChecker::instance.get(), &first);
    game.world().Destroy(first.gameObject());
    game.Step();
    // The second checker is still alive, yet it is not promoted: the instance stays empty once the
    // first has gone.
    EXPECT_FALSE(InternetChecker::instance);
}

}  // namespace
}  // namespace internet_checker_test
