#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class Assets;

// A sound file of the assets folder (Ogg Vorbis or WAV, mono or stereo). Loading reads only the
// file's header, so that a scene naming every sound of the game opens fast: of Ogg Vorbis, only the
// stream's first page, and its length is looked up when it is first asked for (that needs the decoder's
// set-up, a millisecond a file), so a clip that is never played costs none of it. A device decodes a
// short clip whole at its first play and keeps it; a long one (music) it decodes a little ahead of
// playback.
class AudioClip {
public:
    // Throws LoadError naming the file when it is missing, not a sound, or has more than two channels.
    static std::shared_ptr<AudioClip> LoadAsset(Assets& assets, const std::string& relativePath);
    static std::shared_ptr<AudioClip> Open(const std::filesystem::path& file, std::string assetPath);

    const std::string& AssetPath() const { return assetPath; }
    const std::filesystem::path& File() const { return file; }
    int channels() const { return channelCount; }
    int frequency() const { return sampleRate; }
    // Per channel; 0 (and a log line) when the file became unreadable since it was loaded.
    std::int64_t samples() const;
    float length() const { return sampleRate > 0 ? static_cast<float>(samples()) / static_cast<float>(sampleRate) : 0; }
    // Unique for the life of the process, so that a device never mistakes a new clip for a freed one.
    std::uint64_t Serial() const { return serial; }

    // The whole sound as interleaved 16-bit samples; empty (and a log line) if the file became unreadable.
    std::vector<std::int16_t> Decode() const;

private:
    AudioClip() = default;

    std::filesystem::path file;
    std::string assetPath;
    int channelCount = 0;
    int sampleRate = 0;
    mutable std::once_flag counted;  // frameCount is set, at loading or at the first question
    mutable std::int64_t frameCount = 0;
    std::uint64_t serial = 0;
};

}  // namespace platform
