/*
 * Steers the body by velocity towards the height of the first touch. The gap to the target times
 * moveSpeed becomes the velocity, so the body slows down as it closes in.
 */
#include "gameplay/drag_finger_move.hpp"

#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/camera.hpp"

namespace game {

void DragFingerMove::Describe(platform::TypeBuilder<DragFingerMove>& t) {
    t.State("body", &DragFingerMove::body);
    t.State("touchWorldPos", &DragFingerMove::touchWorldPos);
    t.State("moveDirection", &DragFingerMove::moveDirection);
    t.State("moveSpeed", &DragFingerMove::moveSpeed);
}

void DragFingerMove::OnCreate() { body = GetComponent<platform::Rigidbody2D>(); }

void DragFingerMove::Update(float) {
    auto* input = world().FindService<platform::Input>();
    platform::Camera* camera = platform::Camera::main(world());
    if (!input || input->touchCount() == 0 || !camera || !body) return;
    const platform::Touch& touch = input->GetTouch(0);
    platform::Vec3 finger = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
    // The finger sets only the height; x is fixed at 0, so the body is also drawn back to that
    // column.
    touchWorldPos = {0, finger.y, 0};
    moveDirection = touchWorldPos - transform().position();
    body->velocity = platform::Vec2{moveDirection.x, moveDirection.y} * moveSpeed;
    // Must come after the velocity is set above. Later updates without a touch return early, so a
    // speed left here would not be cleared by this method.
    if (touch.phase == platform::TouchPhase::Ended) body->velocity = {0, 0};
}

}  // namespace game
