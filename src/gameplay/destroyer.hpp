#pragma once

#include "platform/core/component.hpp"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

// Removes its object `lifetime` seconds after the object comes into being.
class Destroyer : public platform::Component {
public:
    float lifetime = 0;

    void Start() override;

    static void Describe(platform::TypeBuilder<Destroyer>& t);
};

}  // namespace game
