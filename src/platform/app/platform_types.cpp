#include "platform/app/platform_types.hpp"

#include "platform/animation/register_animation.hpp"
#include "platform/data/registry.hpp"
#include "platform/physics/register_physics.hpp"
#include "platform/render/register_render.hpp"
#include "platform/sound/register_sound.hpp"
#include "platform/ui/register_ui.hpp"

namespace platform {

void RegisterPlatformTypes(Registry& registry) {
    RegisterPhysics(registry);
    RegisterRender(registry);
    RegisterUi(registry);
    RegisterAnimation(registry);
    RegisterSound(registry);
}

}  // namespace platform
