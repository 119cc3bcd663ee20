#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"

#include <memory>
#include <string>

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class Translation;

// The manager that outlives scene changes: the player's switches and choices, the two interface
// languages, the first-opening defaults, the menu music at start and at each return to the menu, the
// stage music at each stage load, and the entry point of scene changes (carried out by the Fader).
class GameManager : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<GameManager>& t);

    // The first game manager created; never cleared.
    static inline platform::Ref<GameManager> instance;

    std::shared_ptr<Translation> ptbr;
    std::shared_ptr<Translation> enUS;
    bool musicOn = false;
    bool sfxOn = false;
    std::string orientation;
    std::string playerSkin;
    std::string playerTrail;
    std::string playerBGM;

    // The build index of the active scene: 0 menu, 1 stage.
    int currentScene() const;
    // Fades out and then loads that build index, through Fader.instance.
    void FadeToLevel(int level);
    void OnSceneLoaded(platform::Scene& scene, platform::LoadSceneMode mode);

    void OnCreate() override;
    void Start() override;
    void Update(float dt) override;

private:
    void ApplyFirstOpening();
    void CopySkinChoice();
    void PlayMenuMusic();
    void RequestCloudLoad();
};

}  // namespace game
