/*
 * Ties the type name used in data files to the AudioManager component.
 */
#include "audio/register_audio.hpp"

#include "audio/audio_manager.hpp"
#include "platform/data/registry.hpp"

namespace game {

void RegisterAudio(platform::Registry& registry) { registry.Add<AudioManager>("AudioManager"); }

}  // namespace game
