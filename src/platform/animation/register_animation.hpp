#pragma once

namespace platform {

class Registry;

// "Animator".
void RegisterAnimation(Registry& registry);

}  // namespace platform
