#pragma once

#include "platform/core/component.hpp"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

// Keeps the living character inside the play field; the dead one may slide out of it.
class StayInside : public platform::Component {
public:
    static constexpr float kMinX = -2, kMaxX = 2;
    static constexpr float kMinY = -6, kMaxY = 6;

    void Update(float dt) override;

    static void Describe(platform::TypeBuilder<StayInside>&) {}
};

}  // namespace game
