#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/vec2.hpp"
#include "platform/core/vec3.hpp"
#include "platform/data/json_template.hpp"

#include <memory>
#include <string>

namespace platform {
class Animator;
class BoxCollider2D;
class GameObject;
class Image;
class Rigidbody2D;
class Sprite;
class SpriteRenderer;
struct Touch;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The character of a run: its health and icons, the chosen skin and trail, the finger drag, the hit
// reaction and the end of the run (dead picture, slide out of the field, restart display).
class Player : public platform::Component {
public:
    // Where the dead character slides to, and how much of the way it covers per second of frame time.
    static constexpr float kSlideTargetY = -14.3f;
    static constexpr float kSlideRate = 1.5f;
    static constexpr float kImmunitySeconds = 1;
    static constexpr float kRestartDelaySeconds = 3;

    float increment = 0;
    float maxY = 0;
    float minY = 0;
    float speed = 0;
    platform::Ref<platform::Image> fadeOut;
    platform::TemplateRef moveEffect;
    platform::Ref<platform::Animator> camAnim;
    platform::Ref<platform::GameObject> health1, health2, health3, health4;
    platform::Ref<platform::GameObject> spawner;
    platform::Ref<platform::GameObject> restartDisplay;
    std::shared_ptr<platform::Sprite> hitSpriteDiz, deadSpriteDiz, hitSpriteNyan, deadSpriteNyan;

    int health = 3;
    platform::Vec2 targetPos;
    platform::Ref<platform::SpriteRenderer> spriteRenderer;
    std::shared_ptr<platform::Sprite> currentSprite;
    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::BoxCollider2D> collider;
    platform::Ref<platform::Rigidbody2D> body;
    platform::Vec3 touchWorldPos;
    float dragOffsetY = 0;
    bool isDead = false;
    bool isDone = false;

    // The Player of the object tagged "Player", or null.
    static Player* Find(platform::World& world);

    void OnCreate() override;
    void Start() override;
    void Update(float dt) override;

    void GetHit();
    void GameOver();
    void OnGameOverFinished();

    static void Describe(platform::TypeBuilder<Player>& t);

private:
    platform::Routine HitSequence();
    platform::Routine GameOverSequence();
    void ShowChosenSkinAndTrail();
    void FollowHealthIcons();
    void Drag(const platform::Touch& touch);
    void SlideStep(float dt);
    std::string ChosenSkin() const;
    std::string ChosenTrail() const;
    bool WearsDiz() const;
    void ShowSprite(const std::shared_ptr<platform::Sprite>& sprite);
};

}  // namespace game
