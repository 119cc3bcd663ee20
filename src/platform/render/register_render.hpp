#pragma once

namespace platform {

class Registry;

// "Camera", "SpriteRenderer", "ParticleEmitter".
void RegisterRender(Registry& registry);

}  // namespace platform
