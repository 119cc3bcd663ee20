/*
 * Expands one route shape in two ways, into a concrete path or into a matching expression, so both
 * come from the same text.
 */
#include "protocol/route.hpp"

namespace protocol {

namespace {

constexpr std::string_view kSegment = "{}";

// The shape with each "{}" replaced by what `fill` gives for it, in order.
template <class Fill>
std::string Filled(std::string_view shape, Fill fill) {
    std::string out;
    std::size_t index = 0;
    for (std::size_t at = 0; at < shape.size();) {
        const std::size_t next = shape.find(kSegment, at);
        // After the last placeholder `next` is npos, and substr cuts the huge count down to the
        // remaining text.
        out += shape.substr(at, next - at);
        if (next == std::string_view::npos) break;
        out += fill(index++);
        at = next + kSegment.size();
    }
    return out;
}

}  // namespace

std::string Route::Path(std::initializer_list<std::string_view> segments) const {
    return Filled(shape, [&segments](std::size_t i) {
        // Placeholders beyond the given segments become empty, and surplus segments are ignored.
        return i < segments.size() ? std::string(*(segments.begin() + i)) : std::string();
    });
}

std::string Route::Pattern() const {
    return Filled(shape, [](std::size_t) { return std::string("([^/]+)"); });
}

}  // namespace protocol
