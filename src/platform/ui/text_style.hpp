#pragma once

#include "platform/core/color.hpp"
#include "platform/core/vec2.hpp"
#include "platform/data/field_codec.hpp"
#include "platform/data/struct_fields.hpp"

namespace platform {

// Where the lines of a text sit in its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

template <>
struct EnumNames<TextAnchor> {
    static constexpr const char* names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                            "MiddleLeft", "MiddleCenter", "MiddleRight",
                                            "LowerLeft",  "LowerCenter",  "LowerRight"};
};

// A vertical two-colour gradient over a whole text, top colour along its first line's top, bottom colour
// along its last line's bottom. In files: {"enabled": true, "top": "#FFE08A", "bottom": "#FF8A00"}.
struct TextGradient {
    static void Describe(StructFields<TextGradient>& s);

    bool enabled = false;
    Color top;
    Color bottom;

    constexpr bool operator==(const TextGradient&) const = default;
};

}  // namespace platform
