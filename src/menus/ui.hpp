#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

#include <memory>

namespace platform {
class Button;
class GameObject;
class Panel;
class Sprite;
class Text;
class Toggle;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class Translation;

// The interface controller of a scene. In the menu it refreshes the labels, the best score, the
// sign-in controls, the reward button and the orientation toggles every frame, and carries the menu's
// handlers; in the stage it sets the replay label. It picks the language once, at its start.
class UI : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<UI>& t);

    // The controller of the current scene, set at its start.
    static inline platform::Ref<UI> instance;

    std::shared_ptr<Translation> translation;

    platform::Ref<platform::Text> debugText;
    std::shared_ptr<platform::Sprite> musicOnSprite, musicOffSprite;
    std::shared_ptr<platform::Sprite> sfxOnSprite, sfxOffSprite;
    platform::Ref<platform::GameObject> login, logout, login_options, logout_options;
    platform::Ref<platform::Button> rewardButton;
    platform::Ref<platform::Text> play, options, skins, skins_panel, music, sfx, rewardAd, warning, topScores,
        replay;
    platform::Ref<platform::Text> score;
    platform::Ref<platform::Panel> optionsPanel;
    platform::Ref<platform::Panel> gamePanel;
    platform::Ref<platform::Toggle> leftToRight, rightToLeft;
    platform::Ref<platform::Panel> warningPanel;

    void PlayGame();
    void Options();
    void CloseOptions();
    void MusicToogle(platform::GameObject* switchObject);
    void DisableEffects(platform::GameObject* switchObject);
    void ToggleSide(platform::Toggle* toggle);
    void Login();
    void ForceLogin();
    void AvoidLogin();
    void Logout();
    void ShowLeaderboardsUI();
    void ShowAchievementsUI();
    void ShowReward();
    void Retry();
    void QuitGame();

    void Start() override;
    void Update(float dt) override;

private:
    void ChooseTranslation();
    void RefreshMenu();
    void RefreshLabels();
    void RefreshOrientation();
    void RefreshSignIn();
    void OnLoginSuccess();
    void OnLoginFailure();
};

}  // namespace game
