#pragma once

#include "audio/sound.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class AudioMixerGroup;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The catalogue of named sounds. The first manager created serves the whole application and survives
// scene changes; a later one removes its own object. Callers consult the music and effects switches
// themselves; the catalogue plays whatever it is asked to.
class AudioManager : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<AudioManager>& t);

    static inline platform::Ref<AudioManager> instance;

    std::shared_ptr<platform::AudioMixerGroup> mixerGroup;
    std::vector<Sound> sounds;

    void OnCreate() override;

    // From the start of the clip, with the entry's volume and pitch varied at random; restarts it when
    // it is playing already. An unknown name logs "Sound: <name> not found!".
    void Play(const std::string& name);
    void Stop(const std::string& name);

private:
    // The first entry of that exact name, or null (and the warning).
    Sound* Find(const std::string& name);
};

}  // namespace game
