#pragma once

#include "platform/core/component.hpp"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

// Moves its object left for ever, jumping back to `Xstart` whenever it passes below `Xend`.
class Background : public platform::Component {
public:
    float speed = 0;
    float Xend = 0;
    float Xstart = 0;

    void Update(float dt) override;

    static void Describe(platform::TypeBuilder<Background>& t);
};

}  // namespace game
