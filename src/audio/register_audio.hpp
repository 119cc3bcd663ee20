#pragma once

namespace platform {
class Registry;
}

namespace game {

// The audio component types that data files may name: "AudioManager".
void RegisterAudio(platform::Registry& registry);

}  // namespace game
