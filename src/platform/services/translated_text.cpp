/*
 * Reads a TranslatedText from a plain string or an object of languages, and writes it back as a
 * plain string when it has no Portuguese.
 */
#include "platform/services/translated_text.hpp"

#include "platform/data/known_keys.hpp"

namespace platform {

namespace {

constexpr const char* kExpected = "a string, or an object of \"en\" and \"pt\" strings (\"en\" required)";

}  // namespace

void FieldCodec<TranslatedText>::Read(const Json& j, TranslatedText& v, LoadContext& ctx) {
    if (j.is_string()) {
        v = TranslatedText(j.get<std::string>());
        return;
    }
    if (!j.is_object() || !j.contains("en")) ctx.Expected(kExpected, j);
    // Leaves "en" and "pt" as the only possible keys, which lets the loop below take whatever is
    // not "en" as Portuguese.
    RequireKnownKeys(j, {"en", "pt"}, "a translated text", ctx);
    // Filled apart from v, so a value that fails halfway does not leave v half changed.
    TranslatedText read;
    for (const auto& [key, value] : j.items()) {
        auto scope = ctx.Enter(key);
        if (!value.is_string()) ctx.Expected("a string", value);
        (key == "en" ? read.english : read.portuguese) = value.get<std::string>();
    }
    v = std::move(read);
}

Json FieldCodec<TranslatedText>::Write(const TranslatedText& v) {
    if (v.portuguese.empty()) return v.english;
    return Json{{"en", v.english}, {"pt", v.portuguese}};
}

}  // namespace platform
