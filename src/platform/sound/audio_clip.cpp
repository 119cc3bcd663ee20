#include "platform/sound/audio_clip.hpp"

#include "platform/core/log.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/load_error.hpp"
#include "platform/sound/audio_clip_reader.hpp"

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
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw LoadError(assetPath, "", "cannot open the sound " + file.string());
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
    AudioClipReader reader(*this);
    if (!reader.Ok()) {
        Log::Error("Audio: cannot decode " + assetPath);
        return {};
    }
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(frameCount) * static_cast<std::size_t>(channelCount));
    const std::int64_t read = reader.Read(pcm.data(), frameCount);
    pcm.resize(static_cast<std::size_t>(read) * static_cast<std::size_t>(channelCount));
    return pcm;
}

}  // namespace platform
