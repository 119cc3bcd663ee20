/*
 * Counts points, streak and time for a run and shows them. Each object entering the trigger adds
 * the current multiplier to score and streak, and ShowCombo then compares the streak with the tier
 * table to raise the multiplier. Update redraws the texts from that state once the player's
 * `isDone` is true. The hit event clears the streak, and the lost event leads through UpdateScore
 * to ApplyScore.
 */
#include "gameplay/score.hpp"

#include "events/run_events.hpp"
#include "gameplay/player.hpp"
#include "persistence/save_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/ui/text.hpp"

#include <cmath>

namespace game {

namespace {

// A streak range with both ends included, and what reaching it gives. `text` is a pointer to
// member, so one constant table serves whichever Score it is applied to.
struct TierWindow {
    int from, to;
    platform::Ref<platform::Text> Score::*text;
    int multiplier;
};

// Tested in this order, each test seeing the effect of those before it.
constexpr TierWindow kTiers[] = {
    {39, 42, &Score::good, 2},        {109, 112, &Score::awesome, 4}, {299, 302, &Score::explendid, 6},
    {499, 502, &Score::perfect, 8},   {899, 902, &Score::champion, 15},
};

}  // namespace

void Score::Describe(platform::TypeBuilder<Score>& t) {
    t.Field("score", &Score::score);
    t.Field("good", &Score::good).Field("awesome", &Score::awesome).Field("explendid", &Score::explendid);
    t.Field("perfect", &Score::perfect).Field("champion", &Score::champion);
    t.Field("multiplierText", &Score::multiplierText);
    t.Field("scoreDisplay", &Score::scoreDisplay).Field("timeDisplay", &Score::timeDisplay);
    t.State("consecutiveScore", &Score::consecutiveScore);
    t.State("multiplier", &Score::multiplier);
    t.State("totalTime", &Score::totalTime);
    t.State("prettyTime", &Score::prettyTime);
    t.State("playerObject", &Score::playerObject);
}

std::string Score::FormatTime(float seconds) {
    int minutes = static_cast<int>(seconds) / 60;
    // Adding a half before the floor rounds to the nearest second: 125.5 leaves 5.5, which becomes
    // 6, giving "2:6".
    int rest = static_cast<int>(std::floor(std::fmod(seconds, 60.0f) + 0.5f));
    return std::to_string(minutes) + ":" + std::to_string(rest);
}

void Score::Start() {
    // The first Score to start takes the slot; another one finding it filled does not subscribe,
    // so a loss is not settled twice.
    if (!instance) instance = this;
    // The streak starts level with `score`, which may have been given a value other than zero.
    consecutiveScore = score;
    playerObject = world().FindWithTag("Player");
    if (instance == this) ListenToTheRun();
}

// Only the registered scorekeeper keeps the run's streak and settles its best score.
void Score::ListenToTheRun() {
    RunEvents& events = RunEvents::Of(world());
    events.hit.Subscribe(*this, [this] { consecutiveScore = 0; });
    events.runLost.Subscribe(*this, [this] { UpdateScore(); });
}

Player* Score::PlayerOfRun() const { return playerObject ? playerObject->GetComponent<Player>() : nullptr; }

void Score::OnTriggerEnter(platform::Collider2D& other) {
    Player* player = PlayerOfRun();
    if (player && player->health >= 1) {
        // Points use the multiplier as it stood before this object; a tier reached in ShowCombo
        // counts from the next one.
        score += multiplier;
        consecutiveScore += multiplier;
        ShowCombo();
    }
    // Outside the health test, so passing objects are still cleared away after the character's
    // death.
    world().Destroy(other.gameObject());
}

void Score::ShowCombo() {
    for (const TierWindow& tier : kTiers) {
        // A window can match more than once: at multiplier 1 a streak of 39 sets 2, and the next
        // object makes it 41, still inside 39 to 42, so tierReached is raised again.
        if (consecutiveScore < tier.from || consecutiveScore > tier.to) continue;
        if (platform::Text* text = (this->*tier.text).get()) text->gameObject().SetActive(true);
        multiplier = tier.multiplier;
        RunEvents::Of(world()).tierReached.Raise(multiplier);
    }
}

void Score::Update(float dt) {
    Player* player = PlayerOfRun();
    if (!player || !player->isDone) return;
    if (scoreDisplay) scoreDisplay->text = std::to_string(score);
    // The clock stops at zero health, while the display keeps the last formatted time.
    if (player->health > 0) {
        totalTime += dt;
        prettyTime = FormatTime(totalTime);
    }
    if (timeDisplay) timeDisplay->text = prettyTime;
    ShowMultiplier();
}

void Score::ShowMultiplier() {
    if (!multiplierText) return;
    if (multiplier < 2) {
        multiplierText->gameObject().SetActive(false);
        return;
    }
    multiplierText->gameObject().SetActive(true);
    multiplierText->text = std::to_string(multiplier).insert(0, 1, 'X');
    // The multiplier borrows the look of its tier's text; if no tier matches or its text is unset,
    // the colours stay as they were.
    if (platform::Text* tier = TierTextOf(multiplier)) {
        multiplierText->color = tier->color;
        multiplierText->gradient = tier->gradient;
    }
}

// Works because no two tiers share a multiplier, so the value alone identifies the tier.
platform::Text* Score::TierTextOf(int value) const {
    for (const TierWindow& tier : kTiers)
        if (tier.multiplier == value) return (this->*tier.text).get();
    return nullptr;
}

void Score::UpdateScore() {
    Player* player = PlayerOfRun();
    if (player && player->health <= 0) ApplyScore();
}

// The record stores the new best, then the gateway saves and reports it.
void Score::ApplyScore() {
    // The score must beat the record: equalling it raises nothing, and neither does a run without
    // a save manager.
    if (!SaveManager::instance || score <= SaveManager::instance->State.Highscore) return;
    RunEvents::Of(world()).newBest.Raise(score);
}

}  // namespace game
