/*
 * Keeps a clip's file open in libsndfile and decodes it onward from the last position; without a
 * handle, Read gives 0 and Rewind does nothing.
 */
#include "platform/sound/audio_clip_reader.hpp"

#include "platform/sound/audio_clip.hpp"

#include <sndfile.h>

namespace platform {

struct AudioClipReader::Handle {
    SNDFILE* file = nullptr;
    ~Handle() { sf_close(file); }
};

AudioClipReader::AudioClipReader(const AudioClip& clip) {
    SF_INFO info{};
    SNDFILE* file = sf_open(clip.File().string().c_str(), SFM_READ, &info);
    if (!file) return;
    handle = std::make_unique<Handle>();
    handle->file = file;
    // The reset also closes the file, through ~Handle.
    if (info.channels != clip.channels() || info.samplerate != clip.frequency()) handle.reset();
}

// Defined here, where Handle is complete, because unique_ptr needs the full type to delete it.
AudioClipReader::~AudioClipReader() = default;

std::int64_t AudioClipReader::Read(std::int16_t* out, std::int64_t frames) {
    if (!handle || frames <= 0) return 0;
    const sf_count_t read = sf_readf_short(handle->file, out, frames);
    return read > 0 ? read : 0;
}

void AudioClipReader::Rewind() {
    if (handle) sf_seek(handle->file, 0, SEEK_SET);
}

}  // namespace platform
