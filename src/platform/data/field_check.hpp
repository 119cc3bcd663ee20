#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <string_view>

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
// A share of a whole, such as a volume.
inline FieldCheck<float> UnitInterval() {
    return {"a number 0..1", [](float v) { return v >= 0 && v <= 1; }};
}

// Text that must say something: NonEmptyText("identifier") expects "a non-empty identifier".
inline FieldCheck<std::string> NonEmptyText(std::string_view what) {
    return {"a non-empty " + std::string(what), [](const std::string& v) { return !v.empty(); }};
}
// A whole number of milliseconds or a fraction of one, from 0 to `most`.
inline FieldCheck<double> Milliseconds(double most) {
    return {"milliseconds from 0 to " + std::to_string(static_cast<long long>(most)),
            [most](double ms) { return ms >= 0 && ms <= most; }};
}

}  // namespace platform
