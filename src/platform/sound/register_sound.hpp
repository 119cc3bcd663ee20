#pragma once

namespace platform {

class Registry;

// The sound component types that data files may name: "AudioSource".
void RegisterSound(Registry& registry);

}  // namespace platform
