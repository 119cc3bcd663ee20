#pragma once

namespace platform {

class AudioClip;

// How one voice plays: the gain is the source's volume times its group's.
struct VoiceSettings {
    float gain = 1;
    float pitch = 1;
    bool loop = false;
};

// What the sound sources need of a sound library: voices that play a clip from its start, stop, and
// report whether they still play. Voices are small numbers handed out by CreateVoice.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* Name() const = 0;
    virtual int CreateVoice() = 0;
    virtual void DestroyVoice(int voice) = 0;
    // From the clip's start, also when the voice is playing already.
    virtual void Play(int voice, const AudioClip& clip, const VoiceSettings& settings) = 0;
    virtual void Stop(int voice) = 0;
    virtual void Configure(int voice, const VoiceSettings& settings) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    // Seconds into the clip; 0 when stopped.
    virtual float Position(int voice) const = 0;
    // The frame's unscaled seconds have passed: a device that mixes on demand mixes them now. A device
    // with its own clock (a sound card) ignores this.
    virtual void Advance(double seconds) = 0;
    // Every voice holds where it is, as playing, until resumed; voices started meanwhile wait too.
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace platform
