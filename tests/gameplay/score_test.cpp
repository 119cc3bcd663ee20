/*
 * Checks how dodges become points, multipliers and tier texts, how the score and time displays
 * follow the run, and when a best score is stored. ScoreTest wires a Score to a character and to
 * text objects; Dodge then calls the trigger handler directly, so points change without a frame,
 * while the displays need a Step to follow. The character's isDone and health are set by hand to
 * start and end the run. The last test covers the timer that shrinks and hides a tier text.
 */
#include "gameplay/destroy_spree.hpp"
#include "gameplay/run_fixture.hpp"

#include <set>

namespace game::testing {
namespace score_test {
namespace {

using platform::GameObject;
using platform::Text;

struct TimeCase {
    float seconds;
    const char* shown;
};

// Minutes are cut to whole ones first and the remaining seconds are rounded on their own, with no
// carry. So 59.6 s reads "0:60", and 119.7 s is 1 minute and 59.7 s, which reads "1:60".
TEST(ScoreTime, ShowsWholeMinutesAndRoundedSecondsWithoutLeadingZero) {
    for (TimeCase c : {TimeCase{0, "0:0"}, {0.5f, "0:1"}, {7.3f, "0:7"}, {59.4f, "0:59"}, {59.6f, "0:60"}, {60, "1:0"},
                       {65.2f, "1:5"}, {119.7f, "1:60"}, {600.2f, "10:0"}})
        EXPECT_EQ(Score::FormatTime(c.seconds), c.shown) << c.seconds;
}

class ScoreTest : public RunFixture {
protected:
    RecordingLinks links;
    Player* player = nullptr;
    Score* score = nullptr;
    Text* tiers[5] = {};
    Text* multiplierText = nullptr;
    Text* scoreDisplay = nullptr;
    Text* timeDisplay = nullptr;

    ScoreTest() {
        player = &MakePlayer();
        GameObject& zone = world.CreateObject("ScoreZone");
        score = &zone.AddComponent<Score>();
        const char* names[] = {"Good", "Awesome", "Explendid", "Perfect", "Champion"};
        for (int i = 0; i < 5; ++i) {
            tiers[i] = &MakeText(names[i], false);
            // Each tier gets its own green in the colour and its own blue in the gradient, so a
            // test can tell which tier the multiplier text copied.
            tiers[i]->color = {1, 0.1f * static_cast<float>(i), 0, 1};
            tiers[i]->gradient = {true, {0, 0, 0.1f * static_cast<float>(i), 1}, {1, 1, 1, 1}};
        }
        score->good = tiers[0];
        score->awesome = tiers[1];
        score->explendid = tiers[2];
        score->perfect = tiers[3];
        score->champion = tiers[4];
        score->multiplierText = multiplierText = &MakeText("Multiplier");
        score->scoreDisplay = scoreDisplay = &MakeText("Score");
        score->timeDisplay = timeDisplay = &MakeText("Time");
        Step();
    }
    // Something enters the zone.
    void Dodge(int count = 1) {
        // Each dodge uses a new object, since Score removes what enters the zone, even after
        // death.
        for (int i = 0; i < count; ++i) {
            GameObject& o = world.CreateObject("Dodged");
            score->OnTriggerEnter(o.AddComponent<platform::BoxCollider2D>());
        }
    }
    std::set<int> TiersShown() const {
        std::set<int> shown;
        for (int i = 0; i < 5; ++i)
            if (tiers[i]->gameObject().activeSelf()) shown.insert(i);
        return shown;
    }
};

struct StreakCase {
    const char* name;
    // The streak counts points and not dodges: at multiplier 2 a dodge adds 2 to it.
    std::vector<int> dodges;  // runs of dodges, each after the first preceded by a hit
    int score, streak, multiplier;
    std::set<int> tiersShown;  // 0 good ... 4 champion
    friend void PrintTo(const StreakCase& c, std::ostream* os) { *os << c.name; }
};

class TierWindows : public ScoreTest, public ::testing::WithParamInterface<StreakCase> {};

TEST_P(TierWindows, RaiseTheMultiplierAsTheStreakPassesThem) {
    const StreakCase& c = GetParam();
    for (std::size_t i = 0; i < c.dodges.size(); ++i) {
        // The multiplier is left alone, so the next streak begins at the old rate.
        if (i > 0) score->consecutiveScore = 0;  // what a hit does
        Dodge(c.dodges[i]);
    }
    EXPECT_EQ(score->score, c.score);
    EXPECT_EQ(score->consecutiveScore, c.streak);
    EXPECT_EQ(score->multiplier, c.multiplier);
    EXPECT_EQ(TiersShown(), c.tiersShown);
}

// 74 dodges give 39 x 1 + 35 x 2 = 109 points and multiplier 4. After the hit, 10 dodges at 4
// bring the streak to 40, which still meets good and drops the multiplier to 2. At 15 a dodge the
// streak goes from 30 to 45 and misses good, so 19 dodges (285) keep 15, and the 20th lands on
// 300, where explendid sets 6.
INSTANTIATE_TEST_SUITE_P(
    Streaks, TierWindows,
    ::testing::Values(StreakCase{"38 dodges", {38}, 38, 38, 1, {}},
                      StreakCase{"39 dodges reach good", {39}, 39, 39, 2, {0}},
                      StreakCase{"the 40th adds 2", {40}, 41, 41, 2, {0}},
                      StreakCase{"an unbroken run climbs every tier", {205}, 899, 899, 15, {0, 1, 2, 3, 4}},
                      StreakCase{"after a hit at 4 the streak meets good at 40", {74, 10}, 149, 40, 2, {0, 1}},
                      StreakCase{"after a hit at 15 the first window jumps", {205, 19}, 1184, 285, 15, {0, 1, 2, 3, 4}},
                      StreakCase{"then explendid at 300", {205, 20}, 1199, 300, 6, {0, 1, 2, 3, 4}}));

TEST_F(ScoreTest, DisplaysStandStillUntilTheCountdownEnds) {
    // Dodges made before the countdown ends do count; they appear on the display once isDone is
    // set.
    Dodge(3);
    Step(30);
    EXPECT_EQ(scoreDisplay->text, "");
    EXPECT_EQ(timeDisplay->text, "");
    EXPECT_FLOAT_EQ(score->totalTime, 0);
    player->isDone = true;
    Step(60);
    EXPECT_EQ(scoreDisplay->text, "3");
    EXPECT_NEAR(score->totalTime, 1, 1e-4);
    EXPECT_EQ(timeDisplay->text, "0:1");
}

TEST_F(ScoreTest, TheMultiplierShowsInTheColoursOfItsTier) {
    player->isDone = true;
    platform::Color plain = multiplierText->color;
    Step();
    EXPECT_FALSE(multiplierText->gameObject().activeSelf());
    Dodge(39);
    Step();
    EXPECT_TRUE(multiplierText->gameObject().activeSelf());
    EXPECT_EQ(multiplierText->text, "X2");
    EXPECT_EQ(multiplierText->color, tiers[0]->color);
    EXPECT_EQ(multiplierText->gradient, tiers[0]->gradient);
    // 35 dodges at 2 points take the streak from 39 to 109, where awesome raises the multiplier to
    // 4.
    Dodge(35);
    Step();
    EXPECT_EQ(multiplierText->text, "X4");
    EXPECT_EQ(multiplierText->gradient, tiers[1]->gradient);
    score->multiplier = 3;  // no tier of its own: the colours stay
    Step();
    EXPECT_EQ(multiplierText->text, "X3");
    EXPECT_EQ(multiplierText->color, tiers[1]->color);
    EXPECT_NE(multiplierText->color, plain);
}

TEST_F(ScoreTest, AtDeathTheClockStopsTheDisplaysGoOnAndDodgesNoLongerCount) {
    player->isDone = true;
    Step(90);
    std::string stopped = score->prettyTime;
    float total = score->totalTime;
    // Zero health is all that Score needs to treat the run as over; no hit is involved.
    player->health = 0;
    Dodge(2);
    // Two seconds are long enough for the shown time to change if the clock were still running.
    Step(120);
    EXPECT_EQ(score->prettyTime, stopped);
    EXPECT_FLOAT_EQ(score->totalTime, total);
    EXPECT_EQ(score->score, 0);
    int dodged = 0;
    for (auto& o : world.Objects())
        if (o->name == "Dodged") ++dodged;
    EXPECT_EQ(dodged, 0);  // removed all the same
    score->score = 12;
    Step();
    EXPECT_EQ(scoreDisplay->text, "12");
}

struct BestCase {
    const char* name;
    std::optional<int> best;
    int health;
    std::vector<std::string> calls;
    friend void PrintTo(const BestCase& c, std::ostream* os) { *os << c.name; }
};

class BestScore : public ScoreTest, public ::testing::WithParamInterface<BestCase> {};

TEST_P(BestScore, IsStoredSavedAndReportedOnlyWhenBeaten) {
    const BestCase& c = GetParam();
    links.highscore = c.best;
    // With neither a best score nor an extra life set, Install creates no save manager, and
    // UpdateScore must then do nothing. No frame runs after Install, so the calls hold just what
    // UpdateScore itself caused.
    links.Install(world);
    score->score = 20;
    player->health = c.health;
    score->UpdateScore();
    EXPECT_EQ(links.calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Records, BestScore,
    ::testing::Values(BestCase{"no record", std::nullopt, 0, {}}, BestCase{"equal", 20, 0, {}},
                      BestCase{"one point more", 19, 0, {"save 20 0", "addScore 20"}},
                      BestCase{"still alive", 19, 1, {}}));

// Stands `time` at full size, shrinks 300 per second, vanishes; hidden, it starts afresh next time.
TEST_F(ScoreTest, ATierTextStandsShrinksAndComesBackAtFullSize) {
    Text& text = *tiers[0];
    text.fontSize = 60;
    auto& spree = text.gameObject().AddComponent<DestroySpree>();
    // Half a second is 30 frames. The 18 and 11 frames below stop one short of it, so the text
    // must still have its full size.
    spree.time = 0.5f;
    spree.text = &text;
    text.gameObject().SetActive(true);
    Step(18);
    text.gameObject().SetActive(true);  // shown again while shown: the timer runs on
    Step(11);
    EXPECT_FLOAT_EQ(text.fontSize, 60);
    Step(3);  // the countdown runs out in the 30th frame, or the 31st by rounding
    // The text loses 300 / 60 = 5 units a frame. After 32 frames it has shrunk three times, to 45,
    // or twice if the countdown ended a frame later; the tolerance covers that one frame.
    EXPECT_NEAR(text.fontSize, 60 - 3 * 300 * kDt, 300 * kDt + 1e-3);
    // Ten more frames bring at least 12 shrinking steps, enough to use up all 60 units. Hiding
    // then restores both the size and the timer.
    Step(10);
    EXPECT_FALSE(text.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(text.fontSize, 60);
    EXPECT_FLOAT_EQ(spree.timeLeft, 0.5f);
    text.gameObject().SetActive(true);
    // Again one frame short of the half second: had the timer not been reset, the text would
    // already be shrinking.
    Step(29);
    EXPECT_FLOAT_EQ(text.fontSize, 60);
}

}  // namespace
}  // namespace score_test
}  // namespace game::testing
