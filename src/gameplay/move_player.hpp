#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class Player;

// The up and down buttons: each press shakes the camera, leaves a move effect at the character and
// sets the character's lane target one increment up or down, while the character is inside maxY/minY;
// a LaneMover on the character is told of each press and carries it there.
class MovePlayer : public platform::Component {
public:
    platform::Ref<Player> player;

    void Start() override;
    void MoveUP() { Move(+1); }
    void MoveDown() { Move(-1); }

    static void Describe(platform::TypeBuilder<MovePlayer>& t);

private:
    void Move(int direction);
};

}  // namespace game
