// Parts of C++20 that emscripten 3.1.6's C++ library (LLVM 14's) does not have yet and that the
// sources use: the range forms of a few algorithms, and text conversions of floating-point numbers.
// Included ahead of every source of the browser build only.
#pragma once

#ifdef __cplusplus
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <system_error>

namespace std::ranges {

#define SWERVE_WEB_RANGE_ALGORITHM(name)                                         \
    inline constexpr struct name##_range_algorithm {                             \
        template <class Range, class... Args>                                    \
        constexpr auto operator()(Range&& range, Args&&... args) const {          \
            return std::name(std::begin(range), std::end(range), std::forward<Args>(args)...); \
        }                                                                        \
    } name{};

SWERVE_WEB_RANGE_ALGORITHM(find)
SWERVE_WEB_RANGE_ALGORITHM(find_if)
SWERVE_WEB_RANGE_ALGORITHM(any_of)
SWERVE_WEB_RANGE_ALGORITHM(all_of)
SWERVE_WEB_RANGE_ALGORITHM(none_of)
SWERVE_WEB_RANGE_ALGORITHM(count_if)
#undef SWERVE_WEB_RANGE_ALGORITHM

}  // namespace std::ranges

namespace std {

// The shortest text that reads back as the same number, as the standard's to_chars writes.
template <class F>
to_chars_result swerve_web_float_to_chars(char* first, char* last, F value) {
    char text[40];
    int length = 0;
    for (int digits = 1; digits <= 17; ++digits) {
        length = snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (static_cast<F>(strtod(text, nullptr)) == value) break;
    }
    if (length < 0 || length > last - first) return {last, errc::value_too_large};
    memcpy(first, text, static_cast<size_t>(length));
    return {first + length, errc()};
}

inline to_chars_result to_chars(char* first, char* last, float value) { return swerve_web_float_to_chars(first, last, value); }
inline to_chars_result to_chars(char* first, char* last, double value) { return swerve_web_float_to_chars(first, last, value); }

template <class F>
from_chars_result swerve_web_float_from_chars(const char* first, const char* last, F& value) {
    // strtod also reads a leading "+", spaces, hexadecimal and "inf"; from_chars takes none of them.
    if (first == last || *first == '+' || *first == ' ' || (last - first > 1 && first[1] == 'x'))
        return {first, errc::invalid_argument};
    string text(first, last);
    char* end = nullptr;
    errno = 0;
    double read = strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    if (errno == ERANGE) return {first + (end - text.c_str()), errc::result_out_of_range};
    value = static_cast<F>(read);
    return {first + (end - text.c_str()), errc()};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return swerve_web_float_from_chars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return swerve_web_float_from_chars(first, last, value);
}

}  // namespace std
#endif
