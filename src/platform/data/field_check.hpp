#pragma once

#include <cmath>
#include <functional>
#include <string>

namespace platform {

// A rule that a field's value must keep, beside the field in a type's Describe:
//   t.Field("minTime", &Spawner::minTime, PositiveNumber());
// The loader checks it where a file sets the field ("expected <expected>, got ...") and, where a file
// leaves the field out, on the default the component starts with.
template <class T>
struct FieldCheck {
    std::string expected;  // what a value keeping the rule is, as messages say it: "a finite number > 0"
    std::function<bool(const T&)> accepts;
};

inline FieldCheck<float> FiniteNumber() {
    return {"a finite number", [](float v) { return std::isfinite(v); }};
}
inline FieldCheck<float> PositiveNumber() {
    return {"a finite number > 0", [](float v) { return std::isfinite(v) && v > 0; }};
}
inline FieldCheck<float> NonNegativeNumber() {
    return {"a finite number >= 0", [](float v) { return std::isfinite(v) && v >= 0; }};
}

}  // namespace platform
