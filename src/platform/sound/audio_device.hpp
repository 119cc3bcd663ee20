#pragma once

#include "platform/core/service.hpp"

#include <memory>
#include <vector>

namespace platform {

class AudioBackend;
class AudioSource;
class FrameHook;
class World;

// Where the world's sound goes.
//   System    the machine's sound output; without one, the loopback device, and without that, silence
//   Loopback  no sound card needed: mixed on demand, the frame's unscaled time each frame, so a clip's
//             end falls in the same frame on every run (tests, headless runs)
//   Silent    nothing is mixed; voices still keep the times a device would
enum class AudioOutput { System, Loopback, Silent };

// The world's sound device and the sources playing through it. It joins the frame as a hook: at the
// end of each frame it hands every source's volume, pitch and looping to its voice, then lets a
// loopback device mix the frame's time. While the world is paused the device is paused: every voice
// holds its place until the world steps again. When no device opens at all it logs one line and goes silent.
class AudioDevice : public Service {
public:
    explicit AudioDevice(World& world, AudioOutput wanted = AudioOutput::System);
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // What was opened, which may differ from what was wanted.
    AudioOutput output() const { return opened; }
    AudioBackend& Backend() { return *backend; }
    const AudioBackend& Backend() const { return *backend; }

    // Called by AudioSource: a voice for it, and its settings at each frame's end.
    int Join(AudioSource& source);
    void Leave(AudioSource& source, int voice);

    // The end-of-frame step (the hook calls it).
    void EndOfFrame(double unscaledSeconds, bool worldPaused = false);

private:
    World& world;
    std::unique_ptr<AudioBackend> backend;
    std::unique_ptr<FrameHook> hook;
    AudioOutput opened = AudioOutput::Silent;
    std::vector<AudioSource*> sources;
};

}  // namespace platform
