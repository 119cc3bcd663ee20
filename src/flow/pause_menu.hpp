#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class Panel;
class Text;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The stage's pause: when the application goes to the background, or Pause is called (the stage binds
// it to "Back" through its HUD's onBack), the game holds still behind `panel` ("Paused", with Resume,
// Restart and Menu buttons) until Resume; the panel, which claims the input while shown, binds its own
// "Back" to Resume, and Enter and Space press Resume. A scene without one (the menu) simply goes on
// when the application comes back.
class PauseMenu : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<PauseMenu>& t);

    platform::Ref<platform::Panel> panel;
    // Labels given the game manager's texts in the device's language; left as written without one.
    platform::Ref<platform::Text> title;
    platform::Ref<platform::Text> resumeLabel;
    platform::Ref<platform::Text> restartLabel;
    platform::Ref<platform::Text> menuLabel;

    // Whether this menu holds the game paused.
    bool isPaused = false;

    void Pause();
    void Resume();
    // A new run, or back to the menu.
    void Restart();
    void Menu();

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
};

}  // namespace game
