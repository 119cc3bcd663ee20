/*
 * Clamps x and y to the play field every frame and keeps z; a dead player is exempt so it can
 * slide out.
 */
#include "gameplay/stay_inside.hpp"

#include "gameplay/player.hpp"

#include <algorithm>

namespace game {

void StayInside::Update(float) {
    Player* player = GetComponent<Player>();
    if (player && player->isDead) return;
    platform::Vec3 p = transform().position();
    transform().SetPosition({std::clamp(p.x, kMinX, kMaxX), std::clamp(p.y, kMinY, kMaxY), p.z});
}

}  // namespace game
