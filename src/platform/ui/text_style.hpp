#pragma once

#include "platform/core/color.hpp"
#include "platform/core/vec2.hpp"
#include "platform/data/field_codec.hpp"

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
    bool enabled = false;
    Color top;
    Color bottom;

    constexpr bool operator==(const TextGradient&) const = default;
};

template <>
struct FieldCodec<TextGradient> {
    static void Read(const Json& j, TextGradient& v, LoadContext& ctx);
    static Json Write(const TextGradient& v);
};

}  // namespace platform
