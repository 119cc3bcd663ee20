/*
 * Turns run events into catalogue calls, reading the stored switch afresh at each event so that a
 * change made during a run counts at once. A switch that was never stored reads as 0, which is
 * off.
 */
#include "audio/run_sounds.hpp"

#include "audio/audio_manager.hpp"
#include "events/run_events.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/world.hpp"
#include "platform/store/preference_store.hpp"

namespace game {

void RunSounds::Attach(AudioManager& catalogue) {
    RunEvents& events = RunEvents::Of(catalogue.world());
    // Naming the catalogue as subscriber ends the handler with it, so the captured reference
    // cannot outlive it.
    events.hit.Subscribe(catalogue, [&catalogue] { OnHit(catalogue); });
    events.runLost.Subscribe(catalogue, [&catalogue] { OnRunLost(catalogue); });
}

// The music switch, not the effects one, governs the hit.
void RunSounds::OnHit(AudioManager& catalogue) {
    if (platform::PreferenceStore::Of(catalogue.world()).GetInt(keys::kMusicOn, 0) != 0) catalogue.Play("Hit");
}

void RunSounds::OnRunLost(AudioManager& catalogue) {
    // Both are stopped, whatever the switches say, because nothing here knows which one the stage
    // chose.
    catalogue.Stop("Stage_BGM");
    catalogue.Stop("Nyan_BGM");
    if (platform::PreferenceStore::Of(catalogue.world()).GetInt(keys::kSfxOn, 0) != 0) catalogue.Play("Dead");
}

}  // namespace game
