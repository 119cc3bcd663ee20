/*
 * Feeds one OpenAL source from a clip's reader through a fixed set of buffers, each waiting in
 * idle or listed in queued. Start fills the queue and plays, Service must then be called regularly
 * to refill it, and Stop returns the buffers to idle. The queued list follows the order of the
 * source's own queue, which lets Position turn the source's offset into a time in the clip.
 */
#include "platform/sound/openal_stream.hpp"

#include "platform/sound/audio_clip.hpp"
#include "platform/sound/audio_clip_reader.hpp"

#include <AL/al.h>

namespace platform {

OpenAlStream::OpenAlStream(unsigned source) : source(source) {
    alGenBuffers(kBuffers, buffers);
    idle.assign(buffers, buffers + kBuffers);
}

OpenAlStream::~OpenAlStream() {
    // OpenAL does not delete a buffer that is still attached to a source, so the queue is emptied
    // first.
    Stop();
    alDeleteBuffers(kBuffers, buffers);
}

bool OpenAlStream::Start(const AudioClip& clip, bool looping) {
    Stop();
    // Playing the same clip again keeps its open reader and only rewinds it; a different serial
    // needs a new reader.
    if (!reader || clipSerial != clip.Serial()) {
        reader = std::make_unique<AudioClipReader>(clip);
        clipSerial = clip.Serial();
    } else {
        reader->Rewind();
    }
    if (!reader->Ok()) return false;
    channels = clip.channels();
    rate = clip.frequency();
    totalFrames = clip.samples();
    nextFrame = 0;
    loop = looping;
    while (!idle.empty() && Queue(idle.back())) idle.pop_back();
    if (queued.empty()) return false;
    active = true;
    alSourcePlay(source);
    return true;
}

void OpenAlStream::Stop() {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);  // empties the queue of a stopped source
    for (const Piece& p : queued) idle.push_back(p.buffer);
    queued.clear();
    active = false;
}

// Decodes up to kChunkFrames into the buffer and appends it to the source. Returns false, leaving
// the buffer with the caller, when there was nothing to read. When looping, one piece can hold the
// clip's end followed by its beginning, so no short piece marks the seam.
bool OpenAlStream::Queue(unsigned buffer) {
    scratch.resize(static_cast<std::size_t>(kChunkFrames) * static_cast<std::size_t>(channels));
    const std::int64_t start = nextFrame;
    std::int64_t filled = 0;
    bool rewound = false;
    while (filled < kChunkFrames) {
        const std::int64_t read = reader->Read(scratch.data() + filled * channels, kChunkFrames - filled);
        filled += read;
        nextFrame += read;
        if (read > 0) {
            rewound = false;
            continue;
        }
        if (!loop || rewound) break;  // the end, or a file with nothing in it
        reader->Rewind();
        nextFrame = 0;
        rewound = true;
    }
    if (filled == 0) return false;
    const ALenum format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes, at 2 per sample: a full stereo piece is 8192 * 2 * 2 = 32768.
    alBufferData(buffer, format, scratch.data(), static_cast<ALsizei>(filled * channels * 2), rate);
    alSourceQueueBuffers(source, 1, &buffer);
    queued.push_back({buffer, start, filled});
    return true;
}

void OpenAlStream::Service() {
    if (!active) return;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && !queued.empty(); --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        queued.pop_front();
        idle.push_back(buffer);
    }
    while (!idle.empty() && Queue(idle.back())) idle.pop_back();
    // A source that used up its queue has stopped by itself and does not resume when buffers are
    // added. Playing starts from the head of the queue, which is why the played pieces are taken
    // off first.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return;
    if (queued.empty())
        active = false;
    else
        alSourcePlay(source);
}

float OpenAlStream::Position() const {
    if (!active || queued.empty() || totalFrames <= 0) return 0;
    ALint offset = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    std::int64_t left = offset;
    for (const Piece& p : queued) {
        // The modulo covers a piece that runs over the loop seam: with 200000 frames in the clip,
        // a piece starting at 196608 and 5000 frames played, 201608 becomes frame 1608.
        if (left < p.frames) return static_cast<float>((p.start + left) % totalFrames) / static_cast<float>(rate);
        left -= p.frames;
    }
    const Piece& last = queued.back();
    return static_cast<float>((last.start + last.frames) % totalFrames) / static_cast<float>(rate);
}

}  // namespace platform
