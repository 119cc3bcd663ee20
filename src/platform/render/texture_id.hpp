#pragma once

#include <cstdint>

namespace platform {

// A texture owned by the render backend. 0 means "no texture": the quad is filled with its colours.
using TextureId = std::uint32_t;
inline constexpr TextureId kNoTexture = 0;

}  // namespace platform
