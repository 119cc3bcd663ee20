/*
 * Raises the hint at Start unless the stored preference is nonzero, then compares the score with a
 * remembered starting value in Update until something hides it.
 */
#include "gameplay/dodge_hint.hpp"

#include "gameplay/player.hpp"
#include "gameplay/score.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/store/preference_store.hpp"


namespace game {

void DodgeHint::Describe(platform::TypeBuilder<DodgeHint>& t) {
    t.Field("hint", &DodgeHint::hint).State("shown", &DodgeHint::shown).State("scoreBefore", &DodgeHint::scoreBefore);
}

void DodgeHint::Start() {
    if (platform::PreferenceStore::Of(world()).GetInt(keys::kDodgeHintSeen, 0) != 0) return;
    shown = true;
    if (hint) hint->SetActive(true);
}

void DodgeHint::Update(float) {
    if (!shown) return;
    const Score* score = Score::instance.get();
    if (!score) return;
    // Taken at the first update that finds a score, so Start does not depend on Score::instance
    // being set; -1 means not taken yet.
    if (scoreBefore < 0) scoreBefore = score->score;
    // Checked before death, so a point gained in the same frame as the loss still counts as a
    // dodge.
    if (score->score != scoreBefore) {
        platform::PreferenceStore::Of(world()).SetInt(keys::kDodgeHintSeen, 1);
        Hide();
        return;
    }
    const Player* player = score->playerObject ? score->playerObject->GetComponent<Player>() : nullptr;
    if (player && player->isDead) Hide();
}

void DodgeHint::Hide() {
    shown = false;
    if (hint) hint->SetActive(false);
}

}  // namespace game
