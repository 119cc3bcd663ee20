#pragma once

#include "platform/core/log_once.hpp"
#include "platform/sound/audio_backend.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class OpenAlStream;

// Voices on an OpenAL Soft device: either the system's sound output, which mixes in real time on
// its own thread, or a loopback device, which needs no sound card and mixes only when Advance asks,
// so that voices stop exactly when the frame time given has covered their clip.
class OpenAlBackend : public AudioBackend {
public:
    enum class Kind { System, Loopback };
    static constexpr int kLoopbackRate = 44100;
    // Longer clips (music) are streamed: see OpenAlStream.
    static constexpr float kStreamLongerThan = 4.0f;

    // Null, with the reason in `why`, when the device cannot be opened.
    static std::unique_ptr<OpenAlBackend> Open(Kind kind, std::string& why);
    ~OpenAlBackend() override;

    const char* Name() const override { return kind == Kind::System ? "openal" : "openal-loopback"; }
    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void Play(int voice, const AudioClip& clip, const VoiceSettings& settings) override;
    void Stop(int voice) override;
    void Configure(int voice, const VoiceSettings& settings) override;
    bool IsPlaying(int voice) const override;
    float Position(int voice) const override;
    void Advance(double seconds) override;
    void SetPaused(bool pause) override;

    // Frames mixed so far by a loopback device.
    std::int64_t MixedFrames() const { return mixedFrames; }

    struct Handles;  // the library's device and context, kept out of this header

private:
    OpenAlBackend(Kind kind, std::unique_ptr<Handles> handles);
    void MakeCurrent() const;
    unsigned BufferFor(const AudioClip& clip);
    unsigned Source(int voice) const;
    OpenAlStream* Stream(int voice) const;
    void ServiceStreams();

    Kind kind;
    std::unique_ptr<Handles> al;
    std::vector<unsigned> sources;        // by voice; 0 where free
    std::vector<std::unique_ptr<OpenAlStream>> streams;  // by voice; set while it plays a long clip
    std::map<std::uint64_t, unsigned> buffers;  // by clip serial
    std::vector<std::int16_t> mixBuffer;
    double pendingFrames = 0;
    bool paused = false;
    std::int64_t mixedFrames = 0;
    LogOnce notices;  // what would repeat at every voice or play
};

}  // namespace platform
