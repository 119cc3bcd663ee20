#pragma once

#include <cstdint>

namespace game {

// The cloud-saved record: the best score and the extra life earned by a rewarded video. A fresh record
// is all zero.
struct CloudVariables {
    std::int32_t Highscore = 0;
    std::int32_t extraLife = 0;

    bool operator==(const CloudVariables&) const = default;
};

}  // namespace game
