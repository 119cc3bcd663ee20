/*
 * Reads a colour from hex text or a number list into four floats and writes it as a list of four;
 * an alpha left out means 1.
 */
#include "platform/data/field_codec.hpp"

#include <cstdio>

namespace platform {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

void FieldCodec<Color>::Read(const Json& j, Color& v, LoadContext& ctx) {
    const char* what = "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0..1";
    if (j.is_array()) {
        auto n = detail::ReadNumbers(j, 3, 4, what, ctx);
        v = {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
        return;
    }
    if (!j.is_string()) ctx.Expected(what, j);
    std::string s = j.get<std::string>();
    // The length is settled first, so that s[0] and each pair s[i], s[i + 1] below exist.
    if (s.size() != 7 && s.size() != 9) ctx.Expected(what, j);
    if (s[0] != '#') ctx.Expected(what, j);
    float parts[4] = {1, 1, 1, 1};
    // "#FF8000" gives 255/255 = 1, 128/255 = about 0.502 and 0; the fourth part keeps its 1.
    for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) ctx.Expected(what, j);
        parts[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    v = {parts[0], parts[1], parts[2], parts[3]};
}

Json FieldCodec<Color>::Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }

}  // namespace platform
