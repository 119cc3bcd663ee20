/*
 * Makes the animator component known to the registry under the name "Animator".
 */
#include "platform/animation/register_animation.hpp"

#include "platform/animation/animator.hpp"
#include "platform/data/registry.hpp"

namespace platform {

void RegisterAnimation(Registry& registry) { registry.Add<Animator>("Animator"); }

}  // namespace platform
