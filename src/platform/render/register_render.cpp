/*
 * Registers the render components under string names, which are separate from the class names:
 * renaming a class leaves its string as it was.
 */
#include "platform/render/register_render.hpp"

#include "platform/data/registry.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace platform {

void RegisterRender(Registry& registry) {
    registry.Add<Camera>("Camera");
    registry.Add<SpriteRenderer>("SpriteRenderer");
    registry.Add<ParticleEmitter>("ParticleEmitter");
}

}  // namespace platform
