#pragma once

#include "platform/core/component.hpp"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

// Mirrors the main camera's picture left to right when the stored orientation is "RightToLeft", once,
// as its scene starts. World positions and movement stay as they are.
class FlipCamera : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<FlipCamera>& t);

    void Start() override;
};

}  // namespace game
