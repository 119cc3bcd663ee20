#pragma once

namespace platform {
class Registry;
}

namespace game {

// "ScrollingBackground" and "Background".
void RegisterScenery(platform::Registry& registry);

}  // namespace game
