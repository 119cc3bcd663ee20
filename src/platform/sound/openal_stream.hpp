#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace platform {

class AudioClip;
class AudioClipReader;

// Plays a long clip on one OpenAL source by decoding it a little ahead of the mixer into a short
// queue of buffers, so that starting a piece of music costs a few pieces of decoding, not the
// whole file, and no more than those pieces are held in memory. Looping goes on reading from the
// start; a mixer that ran dry (a long stall of a real-time device) is restarted where it stopped.
class OpenAlStream {
public:
    static constexpr int kBuffers = 4;
    static constexpr int kChunkFrames = 8192;

    explicit OpenAlStream(unsigned source);
    ~OpenAlStream();
    OpenAlStream(const OpenAlStream&) = delete;
    OpenAlStream& operator=(const OpenAlStream&) = delete;

    // From the clip's start; false when its file cannot be read.
    bool Start(const AudioClip& clip, bool loop);
    void Stop();
    void SetLoop(bool value) { loop = value; }
    // Takes back the pieces played, queues new ones and restarts a source that ran dry.
    void Service();

    bool Active() const { return active; }
    // Seconds into the clip.
    float Position() const;

private:
    struct Piece {
        unsigned buffer;
        std::int64_t start;  // first frame of the clip in this piece
        std::int64_t frames;
    };
    bool Queue(unsigned buffer);

    unsigned source;
    unsigned buffers[kBuffers] = {};
    std::vector<unsigned> idle;
    std::deque<Piece> queued;
    std::unique_ptr<AudioClipReader> reader;
    std::uint64_t clipSerial = 0;
    int channels = 1;
    int rate = 44100;
    std::int64_t totalFrames = 0;
    std::int64_t nextFrame = 0;  // of the clip, for the next piece
    std::vector<std::int16_t> scratch;
    bool loop = false;
    bool active = false;
};

}  // namespace platform
