#pragma once

namespace platform {

struct AnimationTrack;
class Component;
class GameObject;

// The component a colour, alpha or sprite track writes to on `object` (a SpriteRenderer, an Image or a
// Text, as the track names it, else the first of them); null when it has none, or when the property
// needs none.
Component* FindTrackTarget(GameObject& object, const AnimationTrack& track);
// Whether the track's property needs such a component.
bool NeedsTarget(const AnimationTrack& track);
// Writes the track's value at clip time `time`.
void WriteTrack(const AnimationTrack& track, GameObject& object, Component* target, float time);

}  // namespace platform
