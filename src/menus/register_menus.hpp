#pragma once

namespace platform {
class Registry;
}

namespace game {

// "UI", "SkinsManager" and "LocalizedText".
void RegisterMenus(platform::Registry& registry);

}  // namespace game
