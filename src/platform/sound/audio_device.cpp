#include "platform/sound/audio_device.hpp"

#include "platform/core/frame_hook.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/sound/audio_source.hpp"
#include "platform/sound/null_audio_backend.hpp"
#include "platform/sound/openal_backend.hpp"

#include <algorithm>

namespace platform {

namespace {

class AudioHook final : public FrameHook {
public:
    explicit AudioHook(AudioDevice& device) : device(device) {}
    void EndOfFrame(World& world) override {
        device.EndOfFrame(world.time.unscaledDeltaTime, world.Pause().Paused());
    }

private:
    AudioDevice& device;
};

}  // namespace

AudioDevice::AudioDevice(World& world, AudioOutput wanted) : world(world), hook(std::make_unique<AudioHook>(*this)) {
    std::string why;
    if (wanted == AudioOutput::System) {
        backend = OpenAlBackend::Open(OpenAlBackend::Kind::System, why);
        if (backend) opened = AudioOutput::System;
    }
    if (!backend && wanted != AudioOutput::Silent) {
        std::string loopbackWhy;
        backend = OpenAlBackend::Open(OpenAlBackend::Kind::Loopback, loopbackWhy);
        if (backend) opened = AudioOutput::Loopback;
        if (backend && wanted == AudioOutput::System)
            Log::Notice("Audio: " + why + "; the game plays silently");
        if (!backend) why += (why.empty() ? "" : "; ") + loopbackWhy;
    }
    if (!backend) {
        if (wanted != AudioOutput::Silent) Log::Warning("Audio: no sound device (" + why + "), playing silently");
        backend = std::make_unique<NullAudioBackend>();
        opened = AudioOutput::Silent;
    }
    world.AddHook(*hook, FramePhase::Sound);
}

AudioDevice::~AudioDevice() {
    world.RemoveHook(*hook);
    // Sources die with their objects, before services; any left over must not reach a closed device.
    for (AudioSource* source : sources) source->DeviceClosed();
}

int AudioDevice::Join(AudioSource& source) {
    sources.push_back(&source);
    return backend->CreateVoice();
}

void AudioDevice::Leave(AudioSource& source, int voice) {
    std::erase(sources, &source);
    backend->DestroyVoice(voice);
}

// A frame that stepped the world also plays its sound, a pause coming with it included; a resume
// is heard from the frame that stepped again. So sound holds for exactly the frames the world does.
void AudioDevice::EndOfFrame(double unscaledSeconds, bool worldPaused) {
    if (!worldPaused) backend->SetPaused(false);
    for (AudioSource* source : sources) source->Sync();
    backend->Advance(unscaledSeconds);
    if (worldPaused) backend->SetPaused(true);
    for (AudioSource* source : sources) source->Observe();
}

}  // namespace platform
