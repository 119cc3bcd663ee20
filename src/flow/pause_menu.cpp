/*
 * Keeps one menu's hold on the world's pause, with isPaused recording whether that hold is
 * outstanding. Pause and Resume change the flag, the panel and the hold together, so each
 * HoldPause is matched by one ReleasePause. Restart and Menu go through Resume before they fade,
 * and OnDestroy gives back a hold that is still open.
 */
#include "flow/pause_menu.hpp"

#include "audio/audio_manager.hpp"
#include "flow/game_manager.hpp"
#include "locale/locale.hpp"
#include "locale/translation.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/device/device.hpp"
#include "platform/ui/panel.hpp"
#include "platform/ui/text.hpp"

namespace game {

void PauseMenu::Describe(platform::TypeBuilder<PauseMenu>& t) {
    t.Field("panel", &PauseMenu::panel)
        .Field("title", &PauseMenu::title)
        .Field("resumeLabel", &PauseMenu::resumeLabel)
        .Field("restartLabel", &PauseMenu::restartLabel)
        .Field("menuLabel", &PauseMenu::menuLabel)
        .State("isPaused", &PauseMenu::isPaused)
        .Handler("Pause", &PauseMenu::Pause)
        .Handler("Resume", &PauseMenu::Resume)
        .Handler("Restart", &PauseMenu::Restart)
        .Handler("Menu", &PauseMenu::Menu);
}

void PauseMenu::Start() {
    GameManager* manager = GameManager::instance.get();
    const platform::Device* device = world().FindService<platform::Device>();
    if (!manager || !device) return;
    const std::shared_ptr<Translation> texts = Locale::Choose(*device, manager->ptbr, manager->enUS);
    if (!texts) return;
    if (title) title->text = texts->paused;
    if (resumeLabel) resumeLabel->text = texts->resume;
    if (restartLabel) restartLabel->text = texts->restart;
    if (menuLabel) menuLabel->text = texts->menu;
}

void PauseMenu::OnApplicationPause(bool paused) {
    // Only the way into the background acts; a call with false leaves the menu up until Resume.
    if (paused) Pause();
}

void PauseMenu::Pause() {
    // Going to the background with the menu already open must not take a second hold, because
    // Resume gives back only one.
    if (isPaused) return;
    isPaused = true;
    if (panel) panel->Show();
    world().HoldPause();
}

void PauseMenu::Resume() {
    // Restart and Menu call this without checking, so with no hold taken it must not release one.
    if (!isPaused) return;
    isPaused = false;
    if (panel) panel->Hide();
    world().ReleasePause();
}

// The game goes on first, so that the fade out plays; the run is given up as the restart display's
// buttons give up a lost one.
void PauseMenu::Restart() {
    Resume();
    if (GameManager::instance) GameManager::instance->FadeToLevel(world().scenes.ActiveBuildIndex());
}

void PauseMenu::Menu() {
    Resume();
    if (AudioManager::instance) {
        AudioManager::instance->Stop("Stage_BGM");
        AudioManager::instance->Stop("Nyan_BGM");
    }
    if (GameManager::instance) GameManager::instance->FadeToLevel(0);
}

// Leaving the scene while paused must not leave the next one standing still.
void PauseMenu::OnDestroy() {
    if (isPaused) world().ReleasePause();
    // Cleared so that a later Resume finds nothing left to release.
    isPaused = false;
}

}  // namespace game
