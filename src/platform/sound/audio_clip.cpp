/*
 * Loads a sound by reading just enough to know its channels and rate, and fetches its length and
 * samples on demand. Open first tries a short parse of the Ogg Vorbis header and leaves other
 * files to libsndfile, which reports the length as well; for Vorbis, samples() opens the file
 * again at its first call. Both paths set frameCount under the once-flag, so const callers on
 * several threads may ask for the length.
 */
#include "platform/sound/audio_clip.hpp"

#include "platform/core/log.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/load_error.hpp"
#include "platform/sound/audio_clip_reader.hpp"

#include <sndfile.h>

#include <array>
#include <atomic>
#include <cstring>
#include <fstream>
#include <optional>

namespace platform {

namespace {

// Starts at 1, so the 0 of a clip not yet finished is never a serial handed out.
std::atomic<std::uint64_t> nextSerial{1};

// Each byte is widened before its shift, since a high byte shifted by 24 as an int could overflow.
// The bytes 44 AC 00 00 (hex) give 44100.
std::uint32_t LittleEndian32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

struct VorbisFormat {
    int channels = 0;
    int sampleRate = 0;
};

// The channels and rate of an Ogg Vorbis file from the identification header on its first page, or
// nothing when the file does not start as one (another format, or Ogg of another codec).
std::optional<VorbisFormat> ReadVorbisFormat(const std::filesystem::path& file) {
    // An Ogg page has 27 fixed bytes, then a segment table of up to 255, then the data; the Vorbis
    // identification packet takes 30. The buffer holds the worst case, 312 bytes, so one read is
    // enough.
    constexpr std::size_t kPageHeader = 27;
    constexpr std::size_t kIdentification = 30;
    std::array<unsigned char, kPageHeader + 255 + kIdentification> bytes{};
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short file ends the read early, which is no error here: the checks below compare against
    // the bytes really read, and a file that did not open counts as 0.
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got < kPageHeader || std::memcmp(bytes.data(), "OggS", 4) != 0 || bytes[4] != 0) return std::nullopt;
    // Byte 26 is the number of table entries: with one entry the packet starts at byte 28, and 58
    // bytes must have been read.
    const std::size_t start = kPageHeader + bytes[26];  // after the segment table
    if (got < start + kIdentification) return std::nullopt;
    const unsigned char* packet = bytes.data() + start;
    if (packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0 || LittleEndian32(packet + 7) != 0) return std::nullopt;
    const std::uint32_t rate = LittleEndian32(packet + 12);
    // The bound on the rate also keeps the cast to int in range. A header turned down here does
    // not fail the load; Open goes on to try libsndfile.
    if (packet[11] == 0 || rate == 0 || rate > 1000000 || (packet[29] & 1) == 0) return std::nullopt;
    return VorbisFormat{packet[11], static_cast<int>(rate)};
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadAsset(Assets& assets, const std::string& relativePath) {
    return Open(assets.Resolve(relativePath), relativePath);
}

std::shared_ptr<AudioClip> AudioClip::Open(const std::filesystem::path& file, std::string assetPath) {
    std::error_code ec;
    // With the error code, a failing file system check gives false instead of its own exception,
    // so the caller sees a LoadError here too.
    if (!std::filesystem::is_regular_file(file, ec)) throw LoadError(assetPath, "", "cannot open the sound " + file.string());
    // The constructor is private, so make_shared could not reach it.
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    if (const std::optional<VorbisFormat> vorbis = ReadVorbisFormat(file)) {
        clip->channelCount = vorbis->channels;
        clip->sampleRate = vorbis->sampleRate;
    } else {
        SF_INFO info{};
        SNDFILE* sound = sf_open(file.string().c_str(), SFM_READ, &info);
        if (!sound)
            throw LoadError(assetPath, "", std::string("expected an Ogg Vorbis or WAV sound: ") + sf_strerror(nullptr));
        sf_close(sound);
        clip->channelCount = info.channels;
        clip->sampleRate = info.samplerate;
        // Uses up the flag, so that samples() returns this length without opening the file again.
        std::call_once(clip->counted, [&] { clip->frameCount = info.frames; });
    }
    if (clip->channelCount < 1 || clip->channelCount > 2)
        throw LoadError(assetPath, "", "expected a mono or stereo sound, it has " + std::to_string(clip->channelCount) +
                                           " channels");
    clip->file = file;
    clip->assetPath = std::move(assetPath);
    clip->serial = nextSerial++;
    return clip;
}

std::int64_t AudioClip::samples() const {
    // A failure returns normally and so uses up the flag too: the length stays 0, and the error is
    // logged once, not at every call.
    std::call_once(counted, [this] {
        SF_INFO info{};
        SNDFILE* sound = sf_open(file.string().c_str(), SFM_READ, &info);
        if (!sound) {
            Log::Error("Audio: cannot read " + assetPath + ": " + sf_strerror(nullptr));
            return;
        }
        sf_close(sound);
        // A file changed since loading is not this clip any more.
        if (info.channels == channelCount && info.samplerate == sampleRate) frameCount = info.frames;
        else Log::Error("Audio: " + assetPath + " changed since it was loaded");
    });
    return frameCount;
}

std::vector<std::int16_t> AudioClip::Decode() const {
    AudioClipReader reader(*this);
    if (!reader.Ok()) {
        Log::Error("Audio: cannot decode " + assetPath);
        return {};
    }
    const std::int64_t frames = samples();
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channelCount));
    const std::int64_t read = reader.Read(pcm.data(), frames);
    // Fewer frames than announced may be decoded, so the tail is cut: a stereo clip of 1000 frames
    // gets 2000 samples, and 900 frames read leave 1800.
    pcm.resize(static_cast<std::size_t>(read) * static_cast<std::size_t>(channelCount));
    return pcm;
}

}  // namespace platform
