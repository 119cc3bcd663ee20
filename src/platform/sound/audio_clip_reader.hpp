#pragma once

#include <cstdint>
#include <memory>

namespace platform {

class AudioClip;

// Decodes a clip's file piece by piece, as interleaved 16-bit samples.
class AudioClipReader {
public:
    // Not Ok() when the file can no longer be read as the clip it was.
    explicit AudioClipReader(const AudioClip& clip);
    ~AudioClipReader();
    AudioClipReader(const AudioClipReader&) = delete;
    AudioClipReader& operator=(const AudioClipReader&) = delete;

    bool Ok() const { return handle != nullptr; }
    // Up to `frames` frames (a frame holds one sample per channel); 0 at the end.
    std::int64_t Read(std::int16_t* out, std::int64_t frames);
    void Rewind();

private:
    struct Handle;
    std::unique_ptr<Handle> handle;
};

}  // namespace platform
