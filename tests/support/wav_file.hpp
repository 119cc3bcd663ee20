/*
 * Writes the 44-byte header and then the samples in one pass, with sizes worked out beforehand.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace testsupport {

// Writes a 16-bit PCM WAV file of a quiet square tone, `seconds` long.
inline void WriteWav(const std::filesystem::path& file, int channels, int rate, double seconds) {
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataBytes = frames * static_cast<std::uint32_t>(channels) * 2;
    std::ofstream out(file, std::ios::binary);
    // Bytes go out in the machine's own order, and WAV is little-endian, so this needs a
    // little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size leaves out the first 8 bytes: 44 - 8 = 36.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // Counts interleaved samples, so the sign flips every 20 frames in mono but every 10 in
    // stereo.
    for (std::uint32_t i = 0; i < frames * static_cast<std::uint32_t>(channels); ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>((i / 20) % 2 ? 3000 : -3000)));
}

}  // namespace testsupport
