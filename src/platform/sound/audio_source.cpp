/*
 * Plays a clip on one voice of the world's AudioDevice, joined at the first Play and kept until
 * the component is destroyed or the device closes. Play and Stop go to the device's backend at
 * once, while later changes to volume, pitch or loop travel through Sync. The playing field is a
 * snapshot that Play, Stop and Observe refresh; isPlaying() asks the backend itself.
 */
#include "platform/sound/audio_source.hpp"

#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/sound/audio_backend.hpp"
#include "platform/sound/audio_clip.hpp"
#include "platform/sound/audio_device.hpp"
#include "platform/sound/audio_mixer_group.hpp"

namespace platform {

namespace {
// The group's volume scales the source's own: 0.5 in a group at 0.4 gives a gain of 0.2. Without a
// group the factor is 1.
VoiceSettings SettingsOf(const AudioSource& s) {
    return {s.volume * (s.outputGroup ? s.outputGroup->volume : 1.0f), s.pitch, s.loop};
}
}  // namespace

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("outputGroup", &AudioSource::outputGroup)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .State("isPlaying", &AudioSource::playing)
        .Handler("Play", &AudioSource::Play)
        .Handler("Stop", &AudioSource::Stop);
}

AudioSource::~AudioSource() { Disconnect(); }

// A device that gave no voice (below 0) is still remembered, so later calls return false without
// joining again until Disconnect or DeviceClosed clears it.
bool AudioSource::Connect() {
    if (device) return voice >= 0;
    device = &world().GetOrAddService<AudioDevice>();
    voice = device->Join(*this);
    return voice >= 0;
}

void AudioSource::Disconnect() {
    if (!device) return;
    device->Leave(*this, voice);
    device = nullptr;
    voice = -1;
    playing = false;
}

// Forgets the device without calling Leave on it; a later Play connects afresh.
void AudioSource::DeviceClosed() {
    device = nullptr;
    voice = -1;
    playing = false;
}

void AudioSource::Play() {
    if (!Connect()) return;
    if (!clip) {
        device->Backend().Stop(voice);
        playing = false;
        return;
    }
    device->Backend().Play(voice, *clip, SettingsOf(*this));
    // Asked back rather than assumed, since a backend may not start the clip, for instance an
    // empty one.
    playing = device->Backend().IsPlaying(voice);
}

void AudioSource::Stop() {
    if (device) device->Backend().Stop(voice);
    playing = false;
}

bool AudioSource::isPlaying() const { return device && device->Backend().IsPlaying(voice); }

float AudioSource::time() const { return device ? device->Backend().Position(voice) : 0.0f; }

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Disconnect(); }

void AudioSource::Sync() { device->Backend().Configure(voice, SettingsOf(*this)); }

void AudioSource::Observe() { playing = device->Backend().IsPlaying(voice); }

}  // namespace platform
