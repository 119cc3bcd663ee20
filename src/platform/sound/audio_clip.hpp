#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Assets;

// A sound file of the assets folder (Ogg Vorbis or WAV, mono or stereo). Loading reads only the
// file's header, so that a scene naming every sound of the game opens fast. A device decodes a short
// clip whole at its first play and keeps it; a long one (music) it decodes a little ahead of playback.
class AudioClip {
public:
    // Throws LoadError naming the file when it is missing, not a sound, or has more than two channels.
    static std::shared_ptr<AudioClip> LoadAsset(Assets& assets, const std::string& relativePath);
    static std::shared_ptr<AudioClip> Open(const std::filesystem::path& file, std::string assetPath);

    const std::string& AssetPath() const { return assetPath; }
    const std::filesystem::path& File() const { return file; }
    int channels() const { return channelCount; }
    int frequency() const { return sampleRate; }
    std::int64_t samples() const { return frameCount; }  // per channel
    float length() const { return sampleRate > 0 ? static_cast<float>(frameCount) / static_cast<float>(sampleRate) : 0; }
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
    std::int64_t frameCount = 0;
    std::uint64_t serial = 0;
};

}  // namespace platform
