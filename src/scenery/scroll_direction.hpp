#pragma once

#include "platform/data/field_codec.hpp"

namespace game {

// Which way a scrolling strip moves.
enum class ScrollDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

}  // namespace game

template <>
struct platform::EnumNames<game::ScrollDirection> {
    static constexpr const char* names[] = {"Up", "Down", "Left", "Right"};
};
