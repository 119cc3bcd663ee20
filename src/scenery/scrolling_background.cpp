/*
 * Scrolls a list of sprites in one direction and reuses those that have moved out of the camera's
 * view. OnCreate finds the camera and the player and measures the view; Update then needs both
 * before it does anything. For each sprite, HasLeftView decides whether Recycle must place it
 * behind the one Reference picks, and then it takes the frame's step.
 */
#include "scenery/scrolling_background.hpp"

#include "gameplay/player.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/maths.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_renderer.hpp"

#include <cmath>

namespace game {

using platform::SpriteRenderer;
using platform::Vec3;

namespace {

// The position is taken as the middle of the picture; the half-size sums in HasLeftView and
// Recycle depend on that.
Vec3 Centre(const SpriteRenderer& s) { return s.transform().position(); }
Vec3 Size(const SpriteRenderer& s) { return s.bounds().size; }

// The strip's motion in the sprite's own axes, turned into the world.
Vec3 OwnAxesStep(const SpriteRenderer& s, ScrollDirection dir, float d) {
    Vec3 local;
    switch (dir) {
        case ScrollDirection::Up: local = {0, d}; break;
        case ScrollDirection::Down: local = {0, -d}; break;
        case ScrollDirection::Left: local = {-d, 0}; break;
        case ScrollDirection::Right: local = {d, 0}; break;
    }
    return platform::Rotate(local, s.transform().rotation());
}

}  // namespace

void ScrollingBackground::Describe(platform::TypeBuilder<ScrollingBackground>& t) {
    t.Field("Speed", &ScrollingBackground::Speed);
    t.Field("sprites", &ScrollingBackground::sprites);
    t.Field("Dir", &ScrollingBackground::Dir);
    t.State("viewHeight", &ScrollingBackground::viewHeight);
    t.State("viewWidth", &ScrollingBackground::viewWidth);
    t.State("mainCamera", &ScrollingBackground::mainCamera);
    t.State("playerRef", &ScrollingBackground::playerRef);
}

void ScrollingBackground::OnCreate() {
    mainCamera = platform::Camera::main(world());
    if (mainCamera) {
        // orthographicSize is half the view's height, so a size of 5 with an aspect of 1.5 gives a
        // view 10 high and 15 wide. It is measured only here, so Update does not follow a later
        // zoom.
        viewHeight = 2 * mainCamera->orthographicSize;
        viewWidth = viewHeight * mainCamera->aspect();
    }
    playerRef = Player::Find(world());
}

void ScrollingBackground::Update(float dt) {
    if (!playerRef || !playerRef->isDone || !mainCamera) return;
    for (auto& ref : sprites) {
        SpriteRenderer* s = ref.get();
        if (!s) continue;
        // Recycling comes before the step, so a picture that was just carried over still takes
        // this frame's motion.
        if (HasLeftView(*s)) Recycle(*s);
        s->transform().Translate(OwnAxesStep(*s, Dir, Speed * dt));
    }
}

bool ScrollingBackground::HasLeftView(const SpriteRenderer& s) const {
    // The trailing edge is tested, so a picture counts as gone only when all of it is outside.
    // Moving Down with the camera at y 0, a view 10 high and a picture 4 high, that is below y -7.
    Vec3 p = Centre(s), size = Size(s), cam = mainCamera->transform().position();
    switch (Dir) {
        case ScrollDirection::Up: return p.y - size.y / 2 > cam.y + viewHeight / 2;
        case ScrollDirection::Down: return p.y + size.y / 2 < cam.y - viewHeight / 2;
        case ScrollDirection::Left: return p.x + size.x / 2 < cam.x - viewWidth / 2;
        case ScrollDirection::Right: return p.x - size.x / 2 > cam.x + viewWidth / 2;
    }
    return false;
}

// The picture furthest back along the motion; on a tie the earlier one in the list.
const SpriteRenderer* ScrollingBackground::Reference() const {
    const SpriteRenderer* best = nullptr;
    for (auto& ref : sprites) {
        const SpriteRenderer* s = ref.get();
        if (!s) continue;
        if (!best) {
            best = s;
            continue;
        }
        Vec3 p = Centre(*s), b = Centre(*best);
        bool further = false;
        switch (Dir) {
            case ScrollDirection::Up: further = p.y < b.y; break;
            case ScrollDirection::Down: further = p.y > b.y; break;
            case ScrollDirection::Left: further = p.x > b.x; break;
            case ScrollDirection::Right: further = p.x < b.x; break;
        }
        if (further) best = s;
    }
    return best;
}

void ScrollingBackground::Recycle(SpriteRenderer& s) {
    // Reference cannot be null here, because Update passes a live sprite from the same list. With
    // a single picture, the reference is that picture itself.
    const SpriteRenderer& r = *Reference();
    Vec3 rp = Centre(r), rs = Size(r), size = Size(s);
    Vec3 to;
    switch (Dir) {
        case ScrollDirection::Up: to = {rp.x, rp.y - rs.y / 2 - size.y / 2, 0}; break;
        // Half of each height separates the two centres, so pictures of different sizes still
        // touch: a reference at y 4 of height 6 and a picture of height 2 give 4 + 3 + 1 = 8. The
        // other axis is copied from the reference.
        case ScrollDirection::Down: to = {rp.x, rp.y + rs.y / 2 + size.y / 2, 0}; break;
        case ScrollDirection::Left: to = {rp.x + rs.x / 2 + size.x / 2, rp.y, 0}; break;
        case ScrollDirection::Right: to = {rp.x - rs.x / 2 - size.x / 2, rp.y, 0}; break;
    }
    s.transform().SetPosition(to);
}

}  // namespace game
