#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class Text;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The text that counts a run in. The stage's countdown animation calls Set3, Set2, Set1, SetGo and
// Unfreeze; Unfreeze releases the spawner and the character in the same call.
class Countdown : public platform::Component {
public:
    static inline platform::Ref<Countdown> instance;

    platform::Ref<platform::Text> countdown;
    bool isDone = false;

    void Start() override;

    void Set3() { Show("3"); }
    void Set2() { Show("2"); }
    void Set1() { Show("1"); }
    void SetGo() { Show("GO!"); }
    void Unfreeze();

    static void Describe(platform::TypeBuilder<Countdown>& t);

private:
    void Show(const char* text);
};

}  // namespace game
