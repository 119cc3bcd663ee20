#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class Text;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Lets a tier text stand at full size for `time` seconds, then shrinks it until it vanishes. Hidden, it
// gets its size and its time back, so the next showing starts afresh.
class DestroySpree : public platform::Component {
public:
    float time = 0;
    platform::Ref<platform::Text> text;
    float originalSize = 0;
    float timeLeft = 0;

    void Start() override;
    void Update(float dt) override;
    void OnDisable() override;

    static void Describe(platform::TypeBuilder<DestroySpree>& t);

private:
    static constexpr float kShrinkPerSecond = 300;
};

}  // namespace game
