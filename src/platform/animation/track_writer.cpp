/*
 * Puts a track's value at a given time onto an object's transform or active flag, or onto the
 * colour or sprite of one of its components. That component is looked up beforehand with
 * FindTrackTarget and handed to WriteTrack, while NeedsTarget tells callers whether a null one
 * means the track cannot be written.
 */
#include "platform/animation/track_writer.hpp"

#include "platform/animation/animation_track.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace platform {

namespace {
Color* ColourOf(Component* target) {
    if (auto* s = dynamic_cast<SpriteRenderer*>(target)) return &s->color;
    if (auto* g = dynamic_cast<Graphic*>(target)) return &g->color;
    return nullptr;
}

// Points at the component's sprite slot: null means there is no slot, while a slot may itself hold
// a null sprite.
std::shared_ptr<Sprite>* SpriteOf(Component* target) {
    if (auto* s = dynamic_cast<SpriteRenderer*>(target)) return &s->sprite;
    if (auto* i = dynamic_cast<Image*>(target)) return &i->sprite;
    return nullptr;
}

void WriteAxes(Vec3& v, const std::array<float, 4>& value, int axes) {
    v.x = value[0];
    v.y = value[1];
    // With two axes, z keeps its present value.
    if (axes > 2) v.z = value[2];
}
}  // namespace

bool NeedsTarget(const AnimationTrack& track) {
    return track.property == TrackProperty::Color || track.property == TrackProperty::Alpha ||
           track.property == TrackProperty::Sprite;
}

// A component named by the track is the one asked for, with no fallback to another. Without a
// recognised name, a SpriteRenderer wins over the UI components.
Component* FindTrackTarget(GameObject& object, const AnimationTrack& track) {
    if (!NeedsTarget(track)) return nullptr;
    const bool sprite = track.property == TrackProperty::Sprite;
    if (track.component == "SpriteRenderer") return object.GetComponent<SpriteRenderer>();
    if (track.component == "Image") return object.GetComponent<Image>();
    if (track.component == "Text") return sprite ? nullptr : object.GetComponent<Text>();
    if (auto* s = object.GetComponent<SpriteRenderer>()) return s;
    if (sprite) return object.GetComponent<Image>();
    return object.GetComponent<Graphic>();
}

void WriteTrack(const AnimationTrack& track, GameObject& object, Component* target, float time) {
    Transform& t = object.transform;
    switch (track.property) {
        case TrackProperty::Position: WriteAxes(t.localPosition, track.Sample(time), track.axes); break;
        case TrackProperty::Scale: WriteAxes(t.localScale, track.Sample(time), track.axes); break;
        case TrackProperty::Rotation: t.localRotation = track.Sample(time)[0]; break;
        case TrackProperty::Color:
            if (Color* c = ColourOf(target)) {
                auto v = track.Sample(time);
                *c = {v[0], v[1], v[2], v[3]};
            }
            break;
        case TrackProperty::Alpha:
            // Red, green and blue stay, so an alpha track after a colour track in the same clip
            // overrides just its alpha.
            if (Color* c = ColourOf(target)) c->a = track.Sample(time)[0];
            break;
        case TrackProperty::Active: object.SetActive(track.KeyAt(time).value[0] != 0); break;
        case TrackProperty::Sprite:
            // A key with a null sprite clears the picture.
            if (auto* s = SpriteOf(target)) *s = track.KeyAt(time).sprite;
            break;
    }
}

}  // namespace platform
