/*
 * Gives each configured sound its own audio source at creation, then plays and stops those sources
 * by name. Play and Stop both go through Find, so an unknown name is logged and otherwise ignored.
 * With a source per entry, different sounds can overlap, while a repeated Play of one sound reuses
 * its source.
 */
#include "audio/audio_manager.hpp"

#include "audio/run_sounds.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/sound/audio_clip.hpp"
#include "platform/sound/audio_mixer_group.hpp"
#include "platform/sound/audio_source.hpp"

namespace game {

void AudioManager::Describe(platform::TypeBuilder<AudioManager>& t) {
    t.Field("mixerGroup", &AudioManager::mixerGroup)
        .Field("sounds", &AudioManager::sounds)
        .Handler("Play", &AudioManager::Play)
        .Handler("Stop", &AudioManager::Stop);
}

void AudioManager::OnCreate() {
    if (instance) {
        world().Destroy(gameObject());
    } else {
        instance = this;
        world().DontDestroyOnLoad(gameObject());
        // Attached in this branch alone, so that one catalogue answers the run events, not every
        // copy a scene brings.
        RunSounds::Attach(*this);
    }
    for (Sound& sound : sounds) {
        // Configured before it joins the object, so that it cannot start on its own when it is shown.
        auto source = std::make_unique<platform::AudioSource>();
        source->clip = sound.clip;
        source->loop = sound.loop;
        source->playOnAwake = false;
        source->outputGroup = mixerGroup;
        // The object owns the source once it is added; the entry keeps only a reference for Play
        // and Stop.
        sound.source = &static_cast<platform::AudioSource&>(gameObject().AddComponent(std::move(source)));
    }
}

Sound* AudioManager::Find(const std::string& name) {
    for (Sound& sound : sounds)
        if (sound.name == name) return &sound;
    platform::Log::Warning("Sound: " + name + " not found!");
    return nullptr;
}

void AudioManager::Play(const std::string& name) {
    Sound* sound = Find(name);
    if (!sound || !sound->source) return;
    // The variance is the full width of the spread: volume 0.75 with variance 0.1 draws r1 between
    // -0.05 and 0.05, which gives 0.7125 to 0.7875.
    float r1 = world().random.Range(-sound->volumeVariance / 2, sound->volumeVariance / 2);
    sound->source->volume = sound->volume * (1 + r1);
    float r2 = world().random.Range(-sound->pitchVariance / 2, sound->pitchVariance / 2);
    sound->source->pitch = sound->pitch * (1 + r2);
    sound->source->Play();
}

void AudioManager::Stop(const std::string& name) {
    if (Sound* sound = Find(name); sound && sound->source) sound->source->Stop();
}

}  // namespace game
