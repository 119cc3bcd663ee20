#include "platform/sound/openal_backend.hpp"

#include "platform/core/log.hpp"
#include "platform/sound/audio_clip.hpp"
#include "platform/sound/openal_stream.hpp"
#include "platform/sound/stderr_capture.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace platform {

struct OpenAlBackend::Handles {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    // The sound card's mixer stops as a whole: every source keeps its place and its playing state.
    LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice = nullptr;
};

namespace {

// Mixing in slices keeps the scratch buffer small however long a frame was.
constexpr int kMixSlice = 4096;

std::unique_ptr<OpenAlBackend::Handles> OpenLoopback(std::string& why) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        why = "the OpenAL library has no loopback device";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto handles = std::make_unique<OpenAlBackend::Handles>();
    handles->device = open ? open(nullptr) : nullptr;
    if (!handles->device) {
        why = "the loopback device does not open";
        return nullptr;
    }
    handles->renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(handles->device, "alcRenderSamplesSOFT"));
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, OpenAlBackend::kLoopbackRate, 0};
    handles->context = alcCreateContext(handles->device, attributes);
    if (!handles->context || !handles->renderSamples) {
        why = "the loopback device takes no 16-bit stereo context";
        if (handles->context) alcDestroyContext(handles->context);
        alcCloseDevice(handles->device);
        return nullptr;
    }
    return handles;
}

// Opening the sound output makes the library try one driver after another, and each that finds no
// device writes its complaints to stderr: pages of them on a machine without sound. They go to the log
// file as detail, not to the terminal, unless the user asked the library for its messages.
template <typename Result>
Result Quietly(const std::function<Result()>& step) {
    if (std::getenv("ALSOFT_LOGLEVEL")) return step();
    StderrCapture capture;
    Result result = step();
    for (const std::string& line : capture.Lines()) Log::Detail("Audio: " + line);
    return result;
}

std::unique_ptr<OpenAlBackend::Handles> OpenSystem(std::string& why) {
    auto handles = std::make_unique<OpenAlBackend::Handles>();
    handles->device = Quietly<ALCdevice*>([] { return alcOpenDevice(nullptr); });
    if (!handles->device) {
        why = "no sound output opens";
        return nullptr;
    }
    handles->context = Quietly<ALCcontext*>([&] { return alcCreateContext(handles->device, nullptr); });
    if (!handles->context) {
        why = "the sound output takes no context";
        alcCloseDevice(handles->device);
        return nullptr;
    }
    if (alcIsExtensionPresent(handles->device, "ALC_SOFT_pause_device")) {
        handles->pauseDevice =
            reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(handles->device, "alcDevicePauseSOFT"));
        handles->resumeDevice =
            reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(handles->device, "alcDeviceResumeSOFT"));
    }
    return handles;
}

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(Kind kind, std::string& why) {
    auto handles = kind == Kind::Loopback ? OpenLoopback(why) : OpenSystem(why);
    if (!handles) return nullptr;
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(kind, std::move(handles)));
}

OpenAlBackend::OpenAlBackend(Kind kind, std::unique_ptr<Handles> handles) : kind(kind), al(std::move(handles)) {
    MakeCurrent();
}

OpenAlBackend::~OpenAlBackend() {
    MakeCurrent();
    streams.clear();
    for (unsigned source : sources)
        if (source) alDeleteSources(1, &source);
    for (auto& [serial, buffer] : buffers) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(al->context);
    alcCloseDevice(al->device);
}

// Several worlds (tests) may each hold a device; AL calls go to the current context.
void OpenAlBackend::MakeCurrent() const {
    if (alcGetCurrentContext() != al->context) alcMakeContextCurrent(al->context);
}

int OpenAlBackend::CreateVoice() {
    MakeCurrent();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || !source) {
        notices.Warning("Audio: no more voices");
        return -1;
    }
    // Sounds of a 2D game come from nowhere in particular.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    auto slot = std::ranges::find(sources, 0u);
    if (slot != sources.end()) {
        *slot = source;
        return static_cast<int>(slot - sources.begin());
    }
    sources.push_back(source);
    streams.emplace_back();
    return static_cast<int>(sources.size() - 1);
}

OpenAlStream* OpenAlBackend::Stream(int voice) const {
    return Source(voice) ? streams[static_cast<std::size_t>(voice)].get() : nullptr;
}

unsigned OpenAlBackend::Source(int voice) const {
    if (voice < 0 || voice >= static_cast<int>(sources.size())) return 0;
    return sources[static_cast<std::size_t>(voice)];
}

void OpenAlBackend::DestroyVoice(int voice) {
    ALuint source = Source(voice);
    if (!source) return;
    MakeCurrent();
    streams[static_cast<std::size_t>(voice)].reset();
    alSourceStop(source);
    alDeleteSources(1, &source);
    sources[static_cast<std::size_t>(voice)] = 0;
}

unsigned OpenAlBackend::BufferFor(const AudioClip& clip) {
    if (auto it = buffers.find(clip.Serial()); it != buffers.end()) return it->second;
    std::vector<std::int16_t> pcm = clip.Decode();
    ALuint buffer = 0;
    if (!pcm.empty()) {
        alGenBuffers(1, &buffer);
        const ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(buffer, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                     clip.frequency());
        if (alGetError() != AL_NO_ERROR) {
            Log::Error("Audio: the device refuses the samples of " + clip.AssetPath());
            alDeleteBuffers(1, &buffer);
            buffer = 0;
        }
    }
    // A clip that cannot be decoded is remembered as silent, so it is not decoded again at every play.
    buffers[clip.Serial()] = buffer;
    return buffer;
}

void OpenAlBackend::Play(int voice, const AudioClip& clip, const VoiceSettings& settings) {
    ALuint source = Source(voice);
    if (!source) return;
    MakeCurrent();
    auto& stream = streams[static_cast<std::size_t>(voice)];
    if (clip.length() > kStreamLongerThan) {
        if (!stream) {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
            stream = std::make_unique<OpenAlStream>(source);
        }
        Configure(voice, settings);
        if (!stream->Start(clip, settings.loop)) notices.Error("Audio: cannot decode " + clip.AssetPath());
        return;
    }
    stream.reset();
    alSourceStop(source);
    const ALuint buffer = BufferFor(clip);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    Configure(voice, settings);
    if (buffer) alSourcePlay(source);
}

void OpenAlBackend::Stop(int voice) {
    ALuint source = Source(voice);
    if (!source) return;
    MakeCurrent();
    if (OpenAlStream* stream = Stream(voice))
        stream->Stop();
    else
        alSourceStop(source);
}

void OpenAlBackend::Configure(int voice, const VoiceSettings& settings) {
    ALuint source = Source(voice);
    if (!source) return;
    MakeCurrent();
    alSourcef(source, AL_GAIN, std::max(settings.gain, 0.0f));
    // OpenAL takes no pitch of zero or below.
    alSourcef(source, AL_PITCH, std::max(settings.pitch, 0.001f));
    OpenAlStream* stream = Stream(voice);
    if (stream) stream->SetLoop(settings.loop);
    // A stream loops by reading its file again; the source itself must run through its queue.
    alSourcei(source, AL_LOOPING, settings.loop && !stream ? AL_TRUE : AL_FALSE);
}

bool OpenAlBackend::IsPlaying(int voice) const {
    ALuint source = Source(voice);
    if (!source) return false;
    MakeCurrent();
    if (const OpenAlStream* stream = Stream(voice)) return stream->Active();
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float OpenAlBackend::Position(int voice) const {
    ALuint source = Source(voice);
    if (!source) return 0;
    MakeCurrent();
    if (const OpenAlStream* stream = Stream(voice)) return stream->Position();
    ALfloat seconds = 0;
    alGetSourcef(source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlBackend::ServiceStreams() {
    for (auto& stream : streams)
        if (stream) stream->Service();
}

void OpenAlBackend::SetPaused(bool pause) {
    if (paused == pause) return;
    paused = pause;
    // A loopback device mixes only when asked, and is not asked while paused.
    if (kind == Kind::Loopback) return;
    if (!al->pauseDevice || !al->resumeDevice) {
        if (pause) notices.Warning("Audio: the sound output cannot pause; sounds play on");
        return;
    }
    pause ? al->pauseDevice(al->device) : al->resumeDevice(al->device);
}

// Streams are topped up between slices of mixing, so that however long a frame was they never run dry.
void OpenAlBackend::Advance(double seconds) {
    MakeCurrent();
    if (kind != Kind::Loopback || seconds <= 0 || paused) return ServiceStreams();
    pendingFrames += seconds * kLoopbackRate;
    auto frames = static_cast<std::int64_t>(pendingFrames);
    pendingFrames -= static_cast<double>(frames);
    mixBuffer.resize(kMixSlice * 2);
    while (frames > 0) {
        ServiceStreams();
        const int slice = static_cast<int>(std::min<std::int64_t>(frames, kMixSlice));
        al->renderSamples(al->device, mixBuffer.data(), slice);
        frames -= slice;
        mixedFrames += slice;
    }
    ServiceStreams();
}

}  // namespace platform
