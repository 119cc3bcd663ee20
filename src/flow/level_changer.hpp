#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class Animator;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// A fader of its own kind that goes to the next scene whenever the screen is pressed: the trigger
// "FadeOut" on its animator, and OnFadeComplete at the end of that fade-out clip loads the scene.
class LevelChanger : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<LevelChanger>& t);

    platform::Ref<platform::Animator> animator;
    int sceneToLoad = 0;

    void Update(float dt) override;
    void FadeToNextLevel();
    void FadeToLevel(int level);
    void OnFadeComplete();
};

}  // namespace game
