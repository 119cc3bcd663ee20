#pragma once

namespace game {

class AudioManager;

// The sounds of a run's moments, each asked for only when the switch the player set for it is on: the
// catalogue itself reads no setting. A hit plays "Hit" under the music switch; a lost run stops both
// stage musics and plays "Dead" under the effects switch.
class RunSounds {
public:
    // Subscribes the catalogue to the world's run events, for as long as it lives.
    static void Attach(AudioManager& catalogue);

private:
    static void OnHit(AudioManager& catalogue);
    static void OnRunLost(AudioManager& catalogue);
};

}  // namespace game
