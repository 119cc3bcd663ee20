#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

#include <cstdint>

namespace platform {
class GameObject;
class Text;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Says that the run is lost, from the loss through the seconds before the advertisement and on under
// the restart display: `panel` shows the title, the run's score, the best score and, when the run beat
// the best, the `newBest` line. It stands on an object that stays shown, the panel being hidden in the
// scene.
class GameOverPanel : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<GameOverPanel>& t);

    platform::Ref<platform::GameObject> panel;
    platform::Ref<platform::Text> title;
    platform::Ref<platform::Text> scoreText;
    platform::Ref<platform::Text> bestText;
    platform::Ref<platform::GameObject> newBest;

    std::int32_t runScore = 0;
    std::int32_t bestScore = 0;
    bool beatBest = false;

    void Start() override;

private:
    void OnRunLost();
    void OnNewBest(std::int32_t score);
    void Refresh();
};

}  // namespace game
