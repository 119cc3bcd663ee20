#pragma once

#include "platform/data/field_codec.hpp"
#include "platform/device/language.hpp"

#include <string>
#include <utility>

namespace platform {

// A text that the platform's screens show in the device's language: a name or a description from
// config.json. Written there as a plain string (the same in every language) or as {"en": "...",
// "pt": "..."}; a language left out reads as the English.
struct TranslatedText {
    // A text written once, for every language.
    TranslatedText(std::string english = {}, std::string portuguese = {})
        : english(std::move(english)), portuguese(std::move(portuguese)) {}
    TranslatedText(const char* english) : english(english) {}

    std::string english;
    std::string portuguese;

    const std::string& In(Language language) const {
        return language == Language::Portuguese && !portuguese.empty() ? portuguese : english;
    }
    bool empty() const { return english.empty(); }
};

template <>
struct FieldCodec<TranslatedText> {
    static void Read(const Json& j, TranslatedText& v, LoadContext& ctx);
    static Json Write(const TranslatedText& v);
};

}  // namespace platform
