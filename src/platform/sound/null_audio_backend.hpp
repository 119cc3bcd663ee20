#pragma once

#include "platform/sound/audio_backend.hpp"

#include <vector>

namespace platform {

// No sound at all, but voices keep the times a device would: a clip of 2 s at pitch 1 plays for 2 s of
// frame time, a looping one until stopped. Used when no device can be opened.
class NullAudioBackend : public AudioBackend {
public:
    const char* Name() const override { return "silent"; }
    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void Play(int voice, const AudioClip& clip, const VoiceSettings& settings) override;
    void Stop(int voice) override;
    void Configure(int voice, const VoiceSettings& settings) override;
    bool IsPlaying(int voice) const override;
    float Position(int voice) const override;
    void Advance(double seconds) override;
    void SetPaused(bool pause) override { paused = pause; }

private:
    struct Voice {
        bool used = false;
        bool playing = false;
        double position = 0;
        double length = 0;
        VoiceSettings settings;
    };
    Voice* Find(int voice);
    const Voice* Find(int voice) const;

    std::vector<Voice> voices;
    bool paused = false;
};

}  // namespace platform
