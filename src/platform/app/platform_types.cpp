#include "platform/app/platform_types.hpp"

#include "platform/data/registry.hpp"
#include "platform/physics/register_physics.hpp"
#include "platform/render/register_render.hpp"

namespace platform {

void RegisterPlatformTypes(Registry& registry) {
    RegisterPhysics(registry);
    RegisterRender(registry);
}

}  // namespace platform
