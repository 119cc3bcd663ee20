#pragma once

namespace platform {
class Registry;
}

namespace game {

// "UI", "SkinsManager", "LocalizedText", "SignInWarning" and "MenuCharacter".
void RegisterMenus(platform::Registry& registry);

}  // namespace game
