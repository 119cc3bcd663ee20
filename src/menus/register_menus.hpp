#pragma once

namespace platform {
class Registry;
}

namespace game {

// "UI", "SkinsManager", "LocalizedText" and "SignInWarning".
void RegisterMenus(platform::Registry& registry);

}  // namespace game
