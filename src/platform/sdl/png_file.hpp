#pragma once

#include "platform/render/pixel_buffer.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Reads a picture file (a PNG such as the runner's screenshots) into RGBA pixels, rows from the top.
// For tools and checks that look at saved frames; the game itself never reads one back.
class PngFile {
public:
    // The pixels, or nothing with `error` saying why (no such file, not a picture).
    static std::optional<PixelBuffer> Read(const std::filesystem::path& file, std::string& error);
};

}  // namespace platform
