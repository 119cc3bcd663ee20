#pragma once

#include <cstdint>

namespace platform {
template <class S>
class StructFields;
}  // namespace platform

namespace game {

// The cloud-saved record: the best score and the extra life earned by a rewarded video. A fresh record
// is all zero. In traces: {"Highscore": n, "extraLife": n}.
struct CloudVariables {
    static void Describe(platform::StructFields<CloudVariables>& s);

    std::int32_t Highscore = 0;
    std::int32_t extraLife = 0;

    bool operator==(const CloudVariables&) const = default;
};

}  // namespace game
