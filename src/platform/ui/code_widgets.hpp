#pragma once

#include "platform/core/vec2.hpp"

#include <string>

namespace platform {

class GameObject;
class OverlayButton;
class Panel;
class World;

// Interface trees built by code rather than read from a scene, as the platform's own screens are.

// A new widget under `parent`, laid out by its anchors, anchored position and size.
GameObject& CreateWidget(World& world, GameObject& parent, std::string name, Vec2 anchorMin, Vec2 anchorMax,
                         Vec2 position, Vec2 size);
// The "Back" key, taken by the modal `panel`, presses `button`.
void BackPresses(Panel& panel, OverlayButton& button);

}  // namespace platform
