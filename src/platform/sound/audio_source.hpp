#pragma once

#include "platform/core/component.hpp"

#include <memory>

namespace platform {

class AudioClip;
class AudioDevice;
class AudioMixerGroup;
template <class T>
class TypeBuilder;

// Plays a clip through the world's AudioDevice (created on first need with the default output).
// Volume, pitch and looping may change at any time; they reach the sound at the end of the frame.
// With playOnAwake, the source plays when its object is shown (and again each time it is shown
// anew); hiding the object or disabling the component stops it.
class AudioSource : public Component {
public:
    static void Describe(TypeBuilder<AudioSource>& t);
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1;
    float pitch = 1;
    std::shared_ptr<AudioMixerGroup> outputGroup;
    bool playOnAwake = true;

    // From the clip's start, also when already playing. Without a clip nothing plays.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called by AudioDevice.
    void Sync();
    void Observe();
    void DeviceClosed();

private:
    bool Connect();
    void Disconnect();

    AudioDevice* device = nullptr;
    int voice = -1;
    bool playing = false;  // as of the last frame's end, for the trace
};

}  // namespace platform
