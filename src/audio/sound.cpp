/*
 * Maps the keys of a sound entry to the members of Sound. The name is required because the
 * catalogue finds entries by it, and source is listed as state because it is filled at run time.
 */
#include "audio/sound.hpp"

#include "platform/sound/audio_clip.hpp"
#include "platform/sound/audio_mixer_group.hpp"
#include "platform/sound/audio_source.hpp"

namespace game {

void Sound::Describe(platform::StructFields<Sound>& s) {
    s.Name("Sound")
        .Required("name", &Sound::name)
        .Field("clip", &Sound::clip)
        .Field("volume", &Sound::volume)
        .Field("volumeVariance", &Sound::volumeVariance)
        .Field("pitch", &Sound::pitch)
        .Field("pitchVariance", &Sound::pitchVariance)
        .Field("loop", &Sound::loop)
        .Field("mixerGroup", &Sound::mixerGroup)
        .State("source", &Sound::source);
}

}  // namespace game
