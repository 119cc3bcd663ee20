#pragma once

namespace platform {
class Registry;
}

namespace game {

// "InternetChecker".
void RegisterNet(platform::Registry& registry);

}  // namespace game
