#pragma once

namespace platform {

class Registry;

// Every component type of the platform layer, subsystem by subsystem; the runner calls it before the
// game adds its own types, and so can a test that builds scenes of the real assets.
void RegisterPlatformTypes(Registry& registry);

}  // namespace platform
