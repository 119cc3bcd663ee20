#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class Animator;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Changes scene by fading: FadeToLevel sets the trigger "fadeOut" on the object's own animator, and
// the event at the end of the fade-out clip calls OnFading, which loads the scene.
class Fader : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<Fader>& t);

    static inline platform::Ref<Fader> instance;

    int levelToLoad = 0;
    platform::Ref<platform::Animator> animator;

    void Start() override;
    // Remembers the build index and starts the fade-out; the last call during a fade wins.
    void FadeToLevel(int level);
    // The fade-out clip's end event: a replacing load of levelToLoad.
    void OnFading();
};

}  // namespace game
