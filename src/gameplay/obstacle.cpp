/*
 * Moves an obstacle each frame and settles its collision with the character. The trigger handler
 * lowers the health, raises the shared hit event, starts the player's reaction and then destroys
 * the obstacle.
 */
#include "gameplay/obstacle.hpp"

#include "events/run_events.hpp"
#include "gameplay/player.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/maths.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/device/device.hpp"
#include "platform/physics/collider2d.hpp"

#include <cmath>

namespace game {

void Obstacle::Describe(platform::TypeBuilder<Obstacle>& t) {
    t.Field("speed", &Obstacle::speed, platform::FiniteNumber()).Field("effect", &Obstacle::effect);
}

void Obstacle::Update(float dt) {
    float d = speed * dt;
    // Rotating the step makes the obstacle travel along its own axis: turned by 180 degrees about
    // z, it moves towards positive x.
    transform().Translate(platform::Rotate(platform::Vec3{-d, 0, 0}, transform().rotation()));
}

void Obstacle::OnTriggerEnter(platform::Collider2D& other) {
    if (other.gameObject().tag != "Player") return;
    Player* player = other.gameObject().GetComponent<Player>();
    if (!player) player = Player::Find(world());
    if (!player) return;
    // This must precede GetHit, whose routine reads the remaining health to choose between a short
    // immunity and the end of the run.
    player->health -= 1;
    if (player->camAnim) player->camAnim->SetTrigger("shake");
    world().GetOrAddService<platform::Device>().Vibrate();
    // The streak breaks and "Hit" plays before the character reacts.
    RunEvents::Of(world()).hit.Raise();
    player->GetHit();
    if (effect) world().Instantiate(*effect, transform().position(), 0);
    world().Destroy(gameObject());
}

}  // namespace game
