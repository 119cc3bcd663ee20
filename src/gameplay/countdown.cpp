/*
 * Writes the count-in text on request and, at Unfreeze, marks the countdown done and hides the
 * text's object.
 */
#include "gameplay/countdown.hpp"

#include "gameplay/player.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/ui/text.hpp"

namespace game {

void Countdown::Describe(platform::TypeBuilder<Countdown>& t) {
    t.Field("countdown", &Countdown::countdown);
    t.State("isDone", &Countdown::isDone);
    t.Handler("Set3", &Countdown::Set3).Handler("Set2", &Countdown::Set2).Handler("Set1", &Countdown::Set1);
    t.Handler("SetGo", &Countdown::SetGo).Handler("Unfreeze", &Countdown::Unfreeze);
}

void Countdown::Start() {
    // The first to start keeps the place; a later one takes it only if the reference is empty by
    // then.
    if (!instance) instance = this;
}

void Countdown::Show(const char* text) {
    if (countdown) countdown->text = text;
}

void Countdown::Unfreeze() {
    isDone = true;
    // The player carries its own flag, which Autoplay reads, so both are set.
    if (Player* player = Player::Find(world())) player->isDone = true;
    if (countdown) countdown->gameObject().SetActive(false);
}

}  // namespace game
