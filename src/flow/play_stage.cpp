/*
 * Answers the PlayGame handler by stopping "Home_BGM" and then fading to level 1, skipping either
 * step when its manager has no instance.
 */
#include "flow/play_stage.hpp"

#include "audio/audio_manager.hpp"
#include "flow/game_manager.hpp"
#include "platform/data/type_builder.hpp"

namespace game {

void PlayStage::Describe(platform::TypeBuilder<PlayStage>& t) { t.Handler("PlayGame", &PlayStage::PlayGame); }

void PlayStage::PlayGame() {
    if (AudioManager::instance) AudioManager::instance->Stop("Home_BGM");
    if (GameManager::instance) GameManager::instance->FadeToLevel(1);
}

}  // namespace game
