#include "platform/sound/audio_clip.hpp"

#include "platform/core/log.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/load_error.hpp"

#include <sndfile.h>

#include <atomic>

namespace platform {

namespace {
std::atomic<std::uint64_t> nextSerial{1};
}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadAsset(Assets& assets, const std::string& relativePath) {
    return Open(assets.Resolve(relativePath), relativePath);
}

std::shared_ptr<AudioClip> AudioClip::Open(const std::filesystem::path& file, std::string assetPath) {
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.string().c_str(), SFM_READ, &info);
    if (!sound)
        throw LoadError(assetPath, "", std::string("expected an Ogg Vorbis or WAV sound: ") + sf_strerror(nullptr));
    sf_close(sound);
    if (info.channels < 1 || info.channels > 2)
        throw LoadError(assetPath, "", "expected a mono or stereo sound, it has " + std::to_string(info.channels) +
                                           " channels");
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->file = file;
    clip->assetPath = std::move(assetPath);
    clip->channelCount = info.channels;
    clip->sampleRate = info.samplerate;
    clip->frameCount = info.frames;
    clip->serial = nextSerial++;
    return clip;
}

std::vector<std::int16_t> AudioClip::Decode() const {
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.string().c_str(), SFM_READ, &info);
    if (!sound || info.channels != channelCount) {
        if (sound) sf_close(sound);
        Log::Error("Audio: cannot decode " + assetPath);
        return {};
    }
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t read = sf_readf_short(sound, pcm.data(), info.frames);
    sf_close(sound);
    pcm.resize(static_cast<std::size_t>(read > 0 ? read : 0) * static_cast<std::size_t>(info.channels));
    return pcm;
}

}  // namespace platform
