#pragma once

#include "flow/chosen_items.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Panel;
class Sprite;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class GameManager;

// The menu's chooser of the character's skin, its trail and the stage music. Each choosable item is an
// object of the menu whose name is what is stored and handed to the game manager; the chooser restores
// the stored choice at every menu load, opens and closes the skins panel, and shows on each item's
// button whether it is the current choice. Its object is named "SkinsManager".
class SkinsManager : public platform::Component, public ChosenItems {
public:
    static void Describe(platform::TypeBuilder<SkinsManager>& t);

    static inline platform::Ref<SkinsManager> instance;

    platform::Ref<platform::GameObject> defaultDizSkin, nyanSkin;
    platform::Ref<platform::GameObject> defaultTrail, nyanTrail, rainbowTrail;
    platform::Ref<platform::GameObject> defaultBGM, nyanBGM;
    platform::Ref<platform::Button> defaultDizButton, nyanSkinButton;
    platform::Ref<platform::Button> defaultTrailButton, nyanTrailButton, rainbowTrailButton;
    platform::Ref<platform::Button> defaultBGMButton, nyanBGMButton;

    platform::Ref<platform::GameObject> selectedDiz, selectedTrail, selectedBGM;
    std::vector<platform::Ref<platform::GameObject>> allSkins;
    std::shared_ptr<platform::Sprite> selected, available;
    platform::Ref<platform::Panel> skinsPanel;
    platform::Ref<platform::Panel> gamePanel;

    void SelectDizSkin(platform::GameObject* item);
    void SelectTrail(platform::GameObject* item);
    void SelectBGM(platform::GameObject* item);
    void OpenSkins();
    void CloseSkins();

    // The names of the current choices, empty where nothing is chosen.
    std::string ChosenSkinName() const override;
    std::string ChosenTrailName() const override;
    std::string ChosenMusicName() const override;

    void OnCreate() override;
    void Update(float dt) override;

private:
    void Choose(platform::Ref<platform::GameObject>& current, std::string_view key,
                std::string GameManager::*managerName, platform::GameObject* item);
    void ChooseDefaults();
    void RestoreStoredChoice();
    void ShowChoiceOn(platform::Button* button, const platform::Ref<platform::GameObject>& item,
                      const platform::Ref<platform::GameObject>& current) const;
};

}  // namespace game
