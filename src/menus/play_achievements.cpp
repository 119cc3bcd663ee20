/*
 * Turns run events and the score into achievement reports. Earn is the single way in: it drops an
 * id that is empty, awaiting an answer or already remembered, and otherwise asks the platform. The
 * answer arrives in a callback, which on acceptance writes the id to the preference and shows a
 * notice. The set thus holds what is pending, the preference what is done.
 */
#include "menus/play_achievements.hpp"

#include "events/run_events.hpp"
#include "gameplay/score.hpp"
#include "locale/locale.hpp"
#include "locale/translation.hpp"
#include "menus/notice.hpp"
#include "persistence/play_games_script.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/store/preference_store.hpp"

#include <algorithm>

namespace game {

namespace {

constexpr char kSeparator = '|';

}  // namespace

void PlayAchievements::Describe(platform::TypeBuilder<PlayAchievements>& t) {
    t.Field("firstRun", &PlayAchievements::firstRun)
        .Field("doubleTier", &PlayAchievements::doubleTier)
        .Field("scoreReached", &PlayAchievements::scoreReached)
        .Field("scoreMark", &PlayAchievements::scoreMark);
}

void PlayAchievements::OnCreate() {
    if (instance) return;
    instance = this;
    RunEvents& events = RunEvents::Of(world());
    events.runOver.Subscribe(*this, [this] { Earn(firstRun, &Translation::firstFlight); });
    events.tierReached.Subscribe(*this, [this](int multiplier) {
        if (multiplier == 2) Earn(doubleTier, &Translation::doubleUp);
    });
}

// The score has no moment of its own; it is read while a run is on.
void PlayAchievements::Update(float) {
    if (instance.get() != this) return;
    const Score* score = Score::instance.get();
    if (score && score->score >= scoreMark) Earn(scoreReached, &Translation::fifty);
}

void PlayAchievements::Earn(const std::string& id, std::string Translation::*name) {
    if (id.empty() || asked.contains(id) || Remembered(id)) return;
    // Entered before the request, so that an answer given during the call itself still finds the
    // id to erase.
    asked.insert(id);
    // The answer may come after this component is gone, so the callback holds a reference it can
    // test.
    platform::Ref<PlayAchievements> self(this);
    PlayGamesScript::UnlockAchievement(world(), id, [self, id, name](bool taken) {
        PlayAchievements* me = self.get();
        if (!me) return;
        // Erased on a refusal too, so that a later event, or the next update for the score, can
        // ask again.
        me->asked.erase(id);
        if (!taken) return;
        me->Remember(id);
        if (const Translation* texts = Locale::Of(me->world()).Current())
            Notice::SayNamed(texts->achievementUnlocked, texts->*name);
    });
}

// Compares whole entries: "ab" is not found in "abc|d", whose entries are "abc" and "d".
bool PlayAchievements::Remembered(const std::string& id) {
    const std::string list = platform::PreferenceStore::Of(world()).GetString(keys::kAchievementsUnlocked);
    std::size_t from = 0;
    while (from <= list.size()) {
        // After the last separator find gives npos, which min turns into the list's end; from then
        // becomes size + 1 and the loop stops.
        const std::size_t end = std::min(list.find(kSeparator, from), list.size());
        if (list.compare(from, end - from, id) == 0) return true;
        from = end + 1;
    }
    return false;
}

void PlayAchievements::Remember(const std::string& id) {
    auto& store = platform::PreferenceStore::Of(world());
    std::string list = store.GetString(keys::kAchievementsUnlocked);
    if (!list.empty()) list += kSeparator;
    list += id;
    store.SetString(keys::kAchievementsUnlocked, list);
}

}  // namespace game
