#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

#include <string>

namespace platform {
class GameObject;
class Text;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// A short line that tells the player what just happened ("Signed in as Ana", "An extra life for your
// next run"): `box` shows `label` with the text for `seconds` of real time, then hides again. A newer
// notice takes the place of the one shown. The component stands on an object that stays shown, so
// that it keeps counting while its box is hidden; one per scene, reached through `instance`.
class Notice : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<Notice>& t);

    // The scene's notice, set at its creation.
    static inline platform::Ref<Notice> instance;

    platform::Ref<platform::GameObject> box;
    platform::Ref<platform::Text> label;
    float seconds = 2.5f;

    // Seconds until the shown notice goes; 0 while none is shown.
    float timeLeft = 0;

    void Show(const std::string& text);
    // Shows the text on the scene's notice, when the scene has one.
    static void Say(const std::string& text);
    // The same, with "{name}" in the text standing for `name`.
    static void SayNamed(const std::string& text, const std::string& name);

    void OnCreate() override;
    void Update(float dt) override;
};

}  // namespace game
