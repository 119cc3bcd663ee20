/*
 * Two handlers that leave a run through a fade: RestartGame goes to the build index of the scene
 * now active, MainMenu to index 0. Without a game manager neither of them changes the scene.
 */
#include "flow/restart.hpp"

#include "audio/audio_manager.hpp"
#include "flow/game_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"

namespace game {

void Restart::Describe(platform::TypeBuilder<Restart>& t) {
    t.Handler("RestartGame", &Restart::RestartGame).Handler("MainMenu", &Restart::MainMenu);
}

void Restart::RestartGame() {
    if (GameManager::instance) GameManager::instance->FadeToLevel(world().scenes.ActiveBuildIndex());
}

void Restart::MainMenu() {
    if (AudioManager::instance) AudioManager::instance->Stop("Stage_BGM");
    if (GameManager::instance) GameManager::instance->FadeToLevel(0);
}

}  // namespace game
