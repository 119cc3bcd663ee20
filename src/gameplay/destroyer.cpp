/*
 * Asks the world at Start to destroy its own object after lifetime, which is declared a finite
 * number.
 */
#include "gameplay/destroyer.hpp"

#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"

namespace game {

void Destroyer::Describe(platform::TypeBuilder<Destroyer>& t) {
    t.Field("lifetime", &Destroyer::lifetime, platform::FiniteNumber());
}

void Destroyer::Start() { world().Destroy(gameObject(), lifetime); }

}  // namespace game
