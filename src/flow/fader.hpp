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
//
// A "Back" pressed while the fade-out plays is not lost with the scene it was pressed in: the fader's
// data binds it to OnBack for as long as the fade-out shows (over the scene's own panels), and the next
// scene's fader, at its start, hands it to whatever takes "Back" there (the stage pauses).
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
    // "Back" during the fade-out: kept for the scene that comes.
    void OnBack();

private:
    void HandOnABackFromTheSceneBefore();
};

}  // namespace game
