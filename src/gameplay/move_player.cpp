/*
 * Turns a button press into a lane change: Start looks the player up once, and Move checks the
 * height, plays the feedback, stores the target and hands it to the LaneMover if there is one.
 */
#include "gameplay/move_player.hpp"

#include "gameplay/lane_mover.hpp"
#include "gameplay/player.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"

namespace game {

void MovePlayer::Describe(platform::TypeBuilder<MovePlayer>& t) {
    t.State("player", &MovePlayer::player);
    t.Handler("MoveUP", &MovePlayer::MoveUP).Handler("MoveDown", &MovePlayer::MoveDown);
}

void MovePlayer::Start() { player = Player::Find(world()); }

// Neither direction looks at the countdown or at death: a press then still shakes and leaves an effect.
void MovePlayer::Move(int direction) {
    Player* p = player.get();
    if (!p) return;
    platform::Vec3 at = p->transform().position();
    // The present height is tested, not the target: at y 2 with maxY 3 and increment 2 the press
    // counts and asks for 4, which LaneMover clamps to the play field.
    bool allowed = direction > 0 ? at.y < p->maxY : at.y > p->minY;
    if (!allowed) return;
    if (p->camAnim) p->camAnim->SetTrigger("shake");
    if (p->moveEffect) world().Instantiate(*p->moveEffect, at, 0);
    p->targetPos = {at.x, at.y + static_cast<float>(direction) * p->increment};
    if (auto* mover = p->GetComponent<LaneMover>()) mover->TravelTo(p->targetPos);
}

}  // namespace game
