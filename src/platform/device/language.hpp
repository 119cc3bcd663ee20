#pragma once

#include <string_view>

namespace platform {

// The interface languages the device can report. Only the language code of a locale counts, so that
// every Portuguese (pt_BR, pt-PT, pt) is Portuguese and every other language, or none, is English.
enum class Language { English, Portuguese };

// "pt_BR.UTF-8", "pt-PT", "PT" -> Portuguese; "en_US", "C", "POSIX", "fr", "" -> English.
Language MatchLanguage(std::string_view locale);
// Whether the locale's language code is one the game has texts in (en or pt), rather than one that
// falls back to English.
bool HasTextsIn(std::string_view locale);
// "en" or "pt".
const char* LanguageCode(Language language);

}  // namespace platform
