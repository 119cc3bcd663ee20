#include "events/run_events.hpp"

#include "gameplay/obstacle.hpp"
#include "gameplay/run_fixture.hpp"
#include "platform/core/log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// What the subscribers of each run moment do, in the order they do it. The sound catalogue is empty,
// so each Play and Stop leaves its "Sound: <name> not found!" line; those lines and the recording
// platform's calls go into one list, so the list is the order in which sounds, saves and reports were
// asked for. The record's values are in each "save H E" as they were committed.
namespace game::testing {
namespace run_events_test {
namespace {

class RunEventsTest : public RunFixture {
protected:
    RecordingLinks links;
    Player* player = nullptr;
    Score* score = nullptr;
    int sink = -1;

    ~RunEventsTest() override {
        if (sink >= 0) platform::Log::RemoveSink(sink);
    }

    // The essentials' order: the catalogue, then the record, the gateway and the ad manager, then the
    // stage's scorekeeper and character.
    void Build(int best, int extraLife) {
        auto& store = *world.FindService<platform::PreferenceStore>();
        store.SetInt("musicOn", 1);
        store.SetInt("sfxOn", 1);
        MakeEmptyCatalogue();
        links.highscore = best;
        links.extraLife = extraLife;
        links.Install(world);
        score = &world.CreateObject("Score").AddComponent<Score>();
        player = &MakePlayer();
        sink = platform::Log::AddSink([this](platform::LogLevel, std::string_view line) {
            if (line.starts_with("Sound: ")) links.calls.emplace_back(line);
        });
        Step();
        player->isDone = true;
    }

    // The contact of an obstacle with the character, as the physics step delivers it.
    void Contact() {
        auto& obstacle = world.CreateObject("Obstacle").AddComponent<Obstacle>();
        obstacle.OnTriggerEnter(*player->collider);
    }

    CloudVariables& Record() { return SaveManager::instance->State; }
};

// The last hit stops the music and plays "Dead", then the best is stored, saved and reported; after the
// wait the interstitial shows, the extra life is spent and the record saved again.
TEST_F(RunEventsTest, TheLastHitAndTheRunsEndInTheirOrder) {
    Build(/*best=*/3, /*extraLife=*/1);
    ASSERT_EQ(player->health, 4);
    score->score = 5;
    player->health = 1;
    links.calls.clear();

    Contact();
    EXPECT_EQ(links.calls, (std::vector<std::string>{"Sound: Hit not found!", "Sound: Stage_BGM not found!",
                                                     "Sound: Nyan_BGM not found!", "Sound: Dead not found!",
                                                     "save 5 1", "addScore 5"}));
    EXPECT_EQ(Record().Highscore, 5);

    links.calls.clear();
    for (int i = 0; i < 200 && links.calls.empty(); ++i) Step();
    EXPECT_EQ(links.calls, (std::vector<std::string>{"interstitial", "save 5 0"}));
    EXPECT_EQ(Record().extraLife, 0);
}

// A hit that leaves health: "Hit" plays, then the streak breaks; nothing is saved or reported. The two
// reactions read nothing of each other's; the catalogue, created with the essentials, is heard first.
TEST_F(RunEventsTest, AHitPlaysItsSoundThenBreaksTheStreak) {
    Build(0, 0);
    score->consecutiveScore = 17;
    int streakAtTheSound = -1;
    const int soundSink = platform::Log::AddSink([&](platform::LogLevel, std::string_view line) {
        if (line == "Sound: Hit not found!") streakAtTheSound = score->consecutiveScore;
    });
    links.calls.clear();
    Contact();
    platform::Log::RemoveSink(soundSink);
    EXPECT_EQ(links.calls, std::vector<std::string>{"Sound: Hit not found!"});
    EXPECT_EQ(streakAtTheSound, 17);
    EXPECT_EQ(score->consecutiveScore, 0);
    EXPECT_EQ(player->health, 2);
}

// A score that only equals the best is neither stored nor saved nor reported.
TEST_F(RunEventsTest, ALostRunWithoutANewBestOnlyStopsTheMusic) {
    Build(5, 0);
    score->score = 5;
    player->health = 1;
    links.calls.clear();
    Contact();
    EXPECT_EQ(links.calls, (std::vector<std::string>{"Sound: Hit not found!", "Sound: Stage_BGM not found!",
                                                     "Sound: Nyan_BGM not found!", "Sound: Dead not found!"}));
    EXPECT_EQ(Record().Highscore, 5);
}

// The cloud load is asked for before the character reads its extra life: a load that completes at
// once gives this very run its fourth point.
TEST_F(RunEventsTest, ARunAsksForTheRecordBeforeItReadsTheExtraLife) {
    links.highscore = 0;
    links.extraLife = 0;
    links.Install(world);
    auto& services = static_cast<testsupport::RecordingServices&>(platform::GameServices::Of(world));
    services.stored = RecordCodec::Encode({7, 1});
    player = &MakePlayer();
    Step();
    EXPECT_EQ(links.calls, std::vector<std::string>{"load"});
    EXPECT_EQ(player->health, 4);
}

// The extra life is in the record before the gateway saves it.
TEST_F(RunEventsTest, AnEarnedRewardIsStoredThenSaved) {
    Build(2, 0);
    links.calls.clear();
    AdMobManager::instance->OnRewardVideoRewarded(platform::AdNetwork::Of(world).RewardBasedVideo(), {});
    EXPECT_EQ(links.calls, std::vector<std::string>{"save 2 1"});
    EXPECT_EQ(Record().extraLife, 1);
}

// Each tier window the streak lands in raises its multiplier; outside them nothing is raised.
TEST_F(RunEventsTest, EveryTierWindowRaisesItsMultiplier) {
    Build(0, 0);
    std::vector<int> reached;
    RunEvents::Of(world).tierReached.Subscribe(player->gameObject(), [&](int multiplier) { reached.push_back(multiplier); });
    for (int streak : {38, 39, 42, 43, 110, 300, 500, 902, 903}) {
        score->consecutiveScore = streak;
        score->ShowCombo();
    }
    EXPECT_EQ(reached, (std::vector<int>{2, 2, 4, 6, 8, 15}));
}

// A component that subscribes later hears the moment after the built-in subscribers: at a lost run the
// new best is already stored, saved and reported.
TEST_F(RunEventsTest, ALaterSubscriberHearsTheMomentAfterTheGamesOwn) {
    Build(0, 0);
    score->score = 9;
    player->health = 1;
    std::vector<std::string> heard;
    RunEvents& events = RunEvents::Of(world);
    events.runLost.Subscribe(player->gameObject(), [&] {
        heard.push_back("lost, best " + std::to_string(Record().Highscore) + ", calls " +
                        std::to_string(links.calls.size()));
    });
    events.newBest.Subscribe(player->gameObject(), [&](std::int32_t best) { heard.push_back("best " + std::to_string(best)); });
    links.calls.clear();
    Contact();
    // The score's reaction to the loss raised the new best inside it; the later subscriber to the loss
    // comes after all of that.
    EXPECT_EQ(heard, (std::vector<std::string>{"best 9", "lost, best 9, calls 6"}));
}

}  // namespace
}  // namespace run_events_test
}  // namespace game::testing
