#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "scenery/scroll_direction.hpp"

#include <vector>

namespace platform {
class Camera;
class SpriteRenderer;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class Player;

// Moves a strip of pictures together once the run has started and carries each picture that has left
// the view on the leading side over to the far end of the strip, butted against the picture furthest
// back, so that a few pictures repeat without a gap.
class ScrollingBackground : public platform::Component {
public:
    float Speed = 1;
    std::vector<platform::Ref<platform::SpriteRenderer>> sprites;
    ScrollDirection Dir = ScrollDirection::Right;

    float viewHeight = 0;
    float viewWidth = 0;
    platform::Ref<platform::Camera> mainCamera;
    platform::Ref<Player> playerRef;

    void OnCreate() override;
    void Update(float dt) override;

    static void Describe(platform::TypeBuilder<ScrollingBackground>& t);

private:
    bool HasLeftView(const platform::SpriteRenderer& s) const;
    void Recycle(platform::SpriteRenderer& s);
    const platform::SpriteRenderer* Reference() const;
};

}  // namespace game
