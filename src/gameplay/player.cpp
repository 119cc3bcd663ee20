/*
 * Drives the character from the choice of skin to the end of the run. OnCreate picks the visible
 * children, Start sets the health and looks up the components, and Update stays idle until
 * `isDone` is true, then refreshes the icons and passes the first touch to Drag. GetHit expects
 * its caller to have lowered `health` already: with points left it leads to a spell without
 * collisions, otherwise to GameOver and a delayed ending. Once `isDead` is set, Update slides the
 * character instead of dragging it.
 */
#include "gameplay/player.hpp"

#include "events/run_events.hpp"
#include "flow/game_manager.hpp"
#include "persistence/preference_keys.hpp"
#include "persistence/save_manager.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/box_collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/image.hpp"

#include <algorithm>
#include <vector>

namespace game {

using platform::GameObject;

namespace {

// Walks depth first, parent before children. An inactive object ends the walk for its whole
// branch, so children hidden beforehand are not collected and the skin choice cannot bring them
// back.
void CollectShown(GameObject& object, std::vector<GameObject*>& out) {
    if (!object.activeInHierarchy()) return;
    out.push_back(&object);
    for (platform::Transform* child : object.transform.children()) CollectShown(child->gameObject(), out);
}

void SetShown(const platform::Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void Player::Describe(platform::TypeBuilder<Player>& t) {
    t.Field("increment", &Player::increment).Field("maxY", &Player::maxY).Field("minY", &Player::minY);
    t.Field("speed", &Player::speed);
    t.Field("fadeOut", &Player::fadeOut).Field("moveEffect", &Player::moveEffect).Field("camAnim", &Player::camAnim);
    t.Field("health1", &Player::health1).Field("health2", &Player::health2);
    t.Field("health3", &Player::health3).Field("health4", &Player::health4);
    t.Field("spawner", &Player::spawner).Field("restartDisplay", &Player::restartDisplay);
    t.Field("hitSpriteDiz", &Player::hitSpriteDiz).Field("deadSpriteDiz", &Player::deadSpriteDiz);
    t.Field("hitSpriteNyan", &Player::hitSpriteNyan).Field("deadSpriteNyan", &Player::deadSpriteNyan);
    t.State("health", &Player::health).State("targetPos", &Player::targetPos);
    t.State("spriteRenderer", &Player::spriteRenderer).State("currentSprite", &Player::currentSprite);
    t.State("anim", &Player::anim).State("collider", &Player::collider).State("body", &Player::body);
    t.State("touchWorldPos", &Player::touchWorldPos).State("dragOffsetY", &Player::dragOffsetY);
    t.State("isDead", &Player::isDead).State("isDone", &Player::isDone);
    t.Handler("GetHit", &Player::GetHit);
}

Player* Player::Find(platform::World& world) {
    GameObject* object = world.FindWithTag("Player");
    return object ? object->GetComponent<Player>() : nullptr;
}

void Player::OnCreate() { ShowChosenSkinAndTrail(); }

// Each skin and trail is a child named after its selection value: everything but the chosen ones (and
// objects tagged "Player") is hidden.
void Player::ShowChosenSkinAndTrail() {
    std::vector<GameObject*> collected;
    // The whole list is gathered before anything is hidden: the walk skips inactive objects, so a
    // later one would no longer find the skins and trails to switch back on.
    CollectShown(gameObject(), collected);
    for (GameObject* o : collected)
        if (o->tag != "Player") o->SetActive(false);
    std::string skin = ChosenSkin();
    std::string trail = ChosenTrail();
    // Only the first object with the skin's name is shown, whereas the loop below shows every
    // object with the trail's name.
    auto chosen = std::find_if(collected.begin(), collected.end(), [&](GameObject* o) { return o->name == skin; });
    if (chosen != collected.end()) (*chosen)->SetActive(true);
    for (GameObject* o : collected)
        if (o->name == trail) o->SetActive(true);
}

void Player::Start() {
    RunEvents::Of(world()).runStarting.Raise();
    // Read after the load was asked for: one that completes later changes the record for the next run,
    // not this one.
    if (SaveManager::instance && SaveManager::instance->State.extraLife > 0) {
        SetShown(health4, true);
        health = 4;
    } else {
        // The fourth icon is not touched here; if it is active, FollowHealthIcons hides it once
        // the run is under way.
        health = 3;
    }
    spriteRenderer = gameObject().GetComponentInChildren<platform::SpriteRenderer>();
    // Keeps the normal picture so that HitSequence can put it back after the hit picture.
    currentSprite = spriteRenderer ? spriteRenderer->sprite : nullptr;
    anim = gameObject().GetComponentInChildren<platform::Animator>();
    collider = GetComponent<platform::BoxCollider2D>();
    body = GetComponent<platform::Rigidbody2D>();
    SetShown(restartDisplay, false);
}

void Player::Update(float dt) {
    if (!isDone) return;
    // Health reaches zero before HitSequence sets `isDead`, so the spawner and the last icon go on
    // the health alone, while the slide waits for the flag.
    if (health <= 0) {
        SetShown(spawner, false);
        SetShown(health1, false);
        if (isDead) {
            SlideStep(dt);
            return;
        }
    }
    FollowHealthIcons();
    auto* input = world().FindService<platform::Input>();
    if (input && input->touchCount() > 0 && !isDead) Drag(input->GetTouch(0));
}

// Each value hides the icon just above it: 3 hides health4, 2 hides health3 and 1 hides health2.
// Update hides health1 at zero.
void Player::FollowHealthIcons() {
    if (health == 3 && health4 && health4->activeSelf()) SetShown(health4, false);
    if (health == 2) SetShown(health3, false);
    if (health == 1) SetShown(health2, false);
}

// The character keeps the vertical distance it had from the finger when the touch began; x stays.
void Player::Drag(const platform::Touch& touch) {
    platform::Camera* camera = platform::Camera::main(world());
    if (!camera) return;
    touchWorldPos = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
    platform::Vec3 p = transform().position();
    switch (touch.phase) {
        // A finger landing at world height 2 on a character at 0.5 stores 1.5; when it moves to 3,
        // the character is sent to 1.5. Without the offset the character would jump to the finger.
        case platform::TouchPhase::Began: dragOffsetY = touchWorldPos.y - p.y; break;
        case platform::TouchPhase::Moved:
            if (body) body->MovePosition({p.x, touchWorldPos.y - dragOffsetY});
            break;
        case platform::TouchPhase::Ended:
            // Clears any speed left in the body, so it does not drift on after the finger lifts.
            if (body) body->velocity = {0, 0};
            break;
        default: break;
    }
}

void Player::SlideStep(float dt) {
    platform::Vec3 p = transform().position();
    // Covers a share of the remaining distance, so the slide slows as it nears the target. A frame
    // of 0.02 s gives 0.03, which from y 0 is a move of -0.429. The cap at 1 keeps a frame longer
    // than two thirds of a second from overshooting.
    float f = std::min(1.0f, kSlideRate * dt);
    transform().SetPosition({p.x, p.y + (kSlideTargetY - p.y) * f, 0});
}

// Without a game manager nothing has been chosen: no child carries the empty name, so no skin or
// trail shows, and the hit and dead pictures are the ones for every skin but "Diz".
std::string Player::ChosenSkin() const {
    GameManager* manager = GameManager::instance.get();
    return manager ? manager->playerSkin : std::string();
}

std::string Player::ChosenTrail() const {
    GameManager* manager = GameManager::instance.get();
    return manager ? manager->playerTrail : std::string();
}

bool Player::WearsDiz() const { return ChosenSkin() == choices::kDefaultSkin; }

void Player::ShowSprite(const std::shared_ptr<platform::Sprite>& sprite) {
    if (spriteRenderer) spriteRenderer->sprite = sprite;
}

void Player::GetHit() { StartRoutine(HitSequence()); }

platform::Routine Player::HitSequence() {
    // Sees the health after the hit: a drop from 2 to 1 takes this branch, a drop from 1 to 0 the
    // other.
    if (health > 0) {
        ShowSprite(WearsDiz() ? hitSpriteDiz : hitSpriteNyan);
        if (anim) anim->enabled = false;
        // With the collider off no further obstacle can touch the character, which is what makes
        // the wait below a time of immunity.
        if (collider) collider->enabled = false;
        co_await platform::WaitSeconds{kImmunitySeconds};
        if (collider) collider->enabled = true;
        if (anim) anim->enabled = true;
        ShowSprite(currentSprite);
    } else {
        // Set before GameOver so that code run by its events already sees a dead character. The
        // flag also stops StayInside from clamping, which would otherwise pull the slide back into
        // the field.
        isDead = true;
        GameOver();
    }
}

void Player::GameOver() {
    if (anim) anim->enabled = false;
    ShowSprite(WearsDiz() ? deadSpriteDiz : deadSpriteNyan);
    if (collider) collider->enabled = false;
    // The music stops and "Dead" plays, then the score settles the best score.
    RunEvents::Of(world()).runLost.Raise();
    StartRoutine(GameOverSequence());
}

platform::Routine Player::GameOverSequence() {
    // Takes the first slide step itself, with the world's frame time because a routine is given no
    // `dt`; Update carries on the slide during the wait.
    SlideStep(world().time.deltaTime);
    if (fadeOut) fadeOut->gameObject().SetActive(true);
    co_await platform::WaitSeconds{kRestartDelaySeconds};
    // The interstitial's moment.
    RunEvents::Of(world()).runEnding.Raise();
    OnGameOverFinished();
}

// The record spends the extra life and the gateway saves it; the restart display comes.
void Player::OnGameOverFinished() {
    // Raised before the restart display is shown, so the end of the run is announced before the
    // player is offered another.
    RunEvents::Of(world()).runOver.Raise();
    SetShown(restartDisplay, true);
}

}  // namespace game
