/*
 * Enters AudioSource in the given registry under the name "AudioSource".
 */
#include "platform/sound/register_sound.hpp"

#include "platform/data/registry.hpp"
#include "platform/sound/audio_source.hpp"

namespace platform {

void RegisterSound(Registry& registry) { registry.Add<AudioSource>("AudioSource"); }

}  // namespace platform
