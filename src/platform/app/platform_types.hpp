#pragma once

namespace platform {

class Registry;

// Every component type and config.json section of the platform layer, subsystem by subsystem; the
// runner calls it before the game adds its own, and so can a test that builds scenes of the real assets.
void RegisterPlatformTypes(Registry& registry);

}  // namespace platform
