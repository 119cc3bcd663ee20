#pragma once

#include "platform/core/ref.hpp"
#include "platform/data/struct_fields.hpp"

#include <memory>
#include <string>

namespace platform {
class AudioClip;
class AudioMixerGroup;
class AudioSource;
}  // namespace platform

namespace game {

// One entry of the sound catalogue, configured with the scene, such as {"name": "Hit", "clip":
// "sounds/hit.ogg", "volume": 0.75, "mixerGroup": "audio/effects.json"}: every key but "name" optional.
// `source` is made by the catalogue at start-up and is not part of the configured data.
struct Sound {
    static void Describe(platform::StructFields<Sound>& s);

    std::string name;
    std::shared_ptr<platform::AudioClip> clip;
    float volume = 0.75f;
    float volumeVariance = 0.1f;
    float pitch = 1;
    float pitchVariance = 0.1f;
    bool loop = false;
    std::shared_ptr<platform::AudioMixerGroup> mixerGroup;
    platform::Ref<platform::AudioSource> source;
};

}  // namespace game
