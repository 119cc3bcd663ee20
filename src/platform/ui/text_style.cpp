#include "platform/ui/text_style.hpp"

namespace platform {

void FieldCodec<TextGradient>::Read(const Json& j, TextGradient& v, LoadContext& ctx) {
    if (!j.is_object()) ctx.Expected("a gradient {\"enabled\": true, \"top\": colour, \"bottom\": colour}", j);
    for (auto& [key, value] : j.items()) {
        auto scope = ctx.Enter(key);
        if (key == "enabled") FieldCodec<bool>::Read(value, v.enabled, ctx);
        else if (key == "top") FieldCodec<Color>::Read(value, v.top, ctx);
        else if (key == "bottom") FieldCodec<Color>::Read(value, v.bottom, ctx);
        else ctx.Fail("unknown key of a gradient; expected enabled, top or bottom");
    }
}

Json FieldCodec<TextGradient>::Write(const TextGradient& v) {
    return {{"enabled", v.enabled}, {"top", FieldCodec<Color>::Write(v.top)}, {"bottom", FieldCodec<Color>::Write(v.bottom)}};
}

}  // namespace platform
