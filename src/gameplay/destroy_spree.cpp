#include "gameplay/destroy_spree.hpp"

#include "platform/core/game_object.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/ui/text.hpp"

#include <algorithm>

namespace game {

void DestroySpree::Describe(platform::TypeBuilder<DestroySpree>& t) {
    t.Field("time", &DestroySpree::time).Field("text", &DestroySpree::text);
    t.State("originalSize", &DestroySpree::originalSize).State("timeLeft", &DestroySpree::timeLeft);
}

void DestroySpree::Start() {
    timeLeft = time;
    if (text) originalSize = text->fontSize;
}

void DestroySpree::Update(float dt) {
    timeLeft -= dt;
    if (std::max(0.0f, std::min(timeLeft, time)) != 0) return;
    if (!text) return;
    text->fontSize -= kShrinkPerSecond * dt;
    if (text->fontSize <= 0) gameObject().SetActive(false);
}

// Before the first start there is nothing to give back: the size has not been taken yet.
void DestroySpree::OnDisable() {
    if (!HasStarted()) return;
    if (text) text->fontSize = originalSize;
    timeLeft = time;
}

}  // namespace game
