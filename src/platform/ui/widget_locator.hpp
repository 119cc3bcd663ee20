#pragma once

#include "platform/core/vec2.hpp"

#include <optional>

namespace platform {

class GameObject;
class World;

// Where a widget's rectangle is centred on screen, in screen pixels with the origin at the bottom left
// and y up (the same space as touch positions), so that a scripted press can go down and up there.
// Empty when the object is hidden or stands under no canvas, or its canvas is disabled.
std::optional<Vec2> WidgetScreenCenter(World& world, GameObject& widget);

}  // namespace platform
