/*
 * Moves the character vertically towards a stored target, one step per frame. TravelTo stores the
 * target and raises `travelling`; Update works it off and drops the flag on arrival, on a drag or
 * when the run is not live.
 */
#include "gameplay/lane_mover.hpp"

#include "gameplay/player.hpp"
#include "gameplay/stay_inside.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/input/input.hpp"

#include <algorithm>
#include <cmath>

namespace game {

void LaneMover::Describe(platform::TypeBuilder<LaneMover>& t) {
    t.Field("easeDistance", &LaneMover::easeDistance);
    t.State("travelling", &LaneMover::travelling).State("target", &LaneMover::target);
}

bool LaneMover::RunIsLive() const {
    const Player* p = GetComponent<Player>();
    return p && p->isDone && !p->isDead;
}

void LaneMover::TravelTo(platform::Vec2 lane) {
    if (!RunIsLive()) return;
    target = lane;
    travelling = true;
}

void LaneMover::Update(float dt) {
    if (!RunIsLive()) {
        travelling = false;
        return;
    }
    // RunIsLive has just found this Player, so the pointer is used below without a null check.
    const Player* p = GetComponent<Player>();
    if (DragInProgress()) travelling = false;
    if (!travelling) return;

    platform::Vec3 at = transform().position();
    float goal = std::clamp(target.y, StayInside::kMinY, StayInside::kMaxY);
    float remaining = goal - at.y;
    float step = StepLength(std::fabs(remaining), p->speed, dt);
    // Landing exactly on the goal ends the trip; a full step could pass it and swing back and
    // forth.
    if (step >= std::fabs(remaining)) {
        at.y = goal;
        travelling = false;
    } else {
        at.y += remaining > 0 ? step : -step;
    }
    transform().SetPosition(at);
}

float LaneMover::StepLength(float remaining, float speed, float dt) const {
    // With easeDistance 3 and 1.5 units left the factor is 0.5. The floor of a third keeps the
    // last steps from shrinking towards nothing.
    float factor = easeDistance > 0 ? std::clamp(remaining / easeDistance, 1.0f / 3.0f, 1.0f) : 1.0f;
    return speed * factor * dt;
}

bool LaneMover::DragInProgress() const {
    auto* input = world().FindService<platform::Input>();
    return input && input->touchCount() > 0 && input->GetTouch(0).phase == platform::TouchPhase::Moved;
}

}  // namespace game
