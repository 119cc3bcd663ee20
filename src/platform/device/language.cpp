/*
 * Reduces a locale to its language code, the part before the first '_', '-', '.' or '@', and
 * compares that without regard to case.
 */
#include "platform/device/language.hpp"

#include <cctype>
#include <string>

namespace platform {

Language MatchLanguage(std::string_view locale) {
    // Without a separator this is npos and substr takes the whole text: "PT" stays "PT", while
    // "POSIX", not two characters long, is English.
    const std::size_t end = locale.find_first_of("_-.@");
    std::string_view code = locale.substr(0, end);
    if (code.size() != 2) return Language::English;
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    return lower(code[0]) == 'p' && lower(code[1]) == 't' ? Language::Portuguese : Language::English;
}

bool HasTextsIn(std::string_view locale) {
    const std::string_view code = locale.substr(0, locale.find_first_of("_-.@"));
    if (code.size() != 2) return false;
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    const std::string lowered{lower(code[0]), lower(code[1])};
    return lowered == "en" || lowered == "pt";
}

const char* LanguageCode(Language language) { return language == Language::Portuguese ? "pt" : "en"; }

}  // namespace platform
