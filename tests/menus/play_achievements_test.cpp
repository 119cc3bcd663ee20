/*
 * Drives the PlayAchievements component with run events and checks what it reports to the game
 * services and what it stores. The services are replaced by a double that notes each report and
 * keeps its completion, so a test decides when the platform answers and whether it accepts. Events
 * go in through RunEvents, reports come out in calls, and accepted ones end up under
 * achievementsUnlocked in the store.
 */
#include "menus/play_achievements.hpp"

#include "events/run_events.hpp"
#include "platform/core/game_object.hpp"
#include "platform/services/game_services.hpp"
#include "platform/store/preference_store.hpp"
#include "support/game_world.hpp"
#include "support/recording_services.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace play_achievements_test {
namespace {

using testsupport::GameWorld;

// Writes down each achievement reported, and holds its answer until told.
class HeldAnswers : public testsupport::RecordingServices {
public:
    using RecordingServices::RecordingServices;
    // Completions not yet answered, in the order in which they were reported.
    std::vector<Done> waiting;

    void ReportProgress(const std::string& id, double progress, Done completion) override {
        calls.push_back(id + " " + std::to_string(static_cast<int>(progress)));
        waiting.push_back(std::move(completion));
    }
    void AnswerAll(bool taken) {
        std::vector<Done> now;
        // The list is emptied before the first completion runs, so one that reports again adds to
        // the fresh list and not to the one being walked.
        now.swap(waiting);
        for (const Done& done : now) done(taken);
    }
};

struct PlayAchievementsTest : ::testing::Test {
    GameWorld game;
    std::vector<std::string> calls;
    // Borrowed: the unique_ptr that owned the double is given away to Install.
    HeldAnswers* services = nullptr;

    void SetUp() override {
        // The cast holds because the object installed is the HeldAnswers made in this same
        // statement.
        services = static_cast<HeldAnswers*>(
            &platform::GameServices::Install(game.world(), std::make_unique<HeldAnswers>(calls)));
        game.LoadEmptyScene();
        // The three ids are short words, and the same words come back in calls and in the store.
        game.Spawn({{"name", "Achievements"},
                    {"components", {{{"type", "PlayAchievements"}, {"firstRun", "first"}, {"doubleTier", "double"},
                                     {"scoreReached", "fifty"}}}}});
        game.Step();
    }
    game::RunEvents& events() { return game::RunEvents::Of(game.world()); }
};

TEST_F(PlayAchievementsTest, EachIsReportedWhenEarnedUntilThePlatformTakesItThenNeverAgain) {
    events().tierReached.Raise(4);
    EXPECT_TRUE(calls.empty()) << "only the x2 tier earns one";
    events().tierReached.Raise(2);
    events().tierReached.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"double 100"})) << "asked once while the answer is awaited";
    // A refusal ends the wait without storing anything, so the next x2 tier makes a second report.
    services->AnswerAll(false);  // nobody signed in, say
    events().tierReached.Raise(2);
    EXPECT_EQ(calls.size(), 2u) << "a refused one is asked for again";
    services->AnswerAll(true);
    events().tierReached.Raise(2);
    events().runOver.Raise();
    services->AnswerAll(true);
    events().runOver.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"double 100", "double 100", "first 100"}));
    // Accepted ids are joined with a bar in the order they were accepted: double first, then
    // first.
    EXPECT_EQ(game.store().GetString("achievementsUnlocked"), "double|first");
}

// What the device remembers holds across starts of the application.
TEST_F(PlayAchievementsTest, WhatTheDeviceRemembersIsNotReportedAgain) {
    // SetUp has already spawned and stepped the component, so this passes only if the store is
    // consulted when the event comes and not just at the start.
    game.store().SetString("achievementsUnlocked", "first|fifty");
    events().runOver.Raise();
    EXPECT_TRUE(calls.empty());
    events().tierReached.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"double 100"}));
}

}  // namespace
}  // namespace play_achievements_test
