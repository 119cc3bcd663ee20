#pragma once

#include "platform/data/field_codec.hpp"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Sprite;

// What a track animates on its target object:
//   position  the transform's localPosition (x, y, and z when the keys give three numbers)
//   scale     the transform's localScale (one number scales x and y alike)
//   rotation  the transform's localRotation, degrees
//   color     the colour of a SpriteRenderer, Image or Text
//   alpha     only the alpha of that colour
//   active    the object's active flag (stepped)
//   sprite    the sprite of a SpriteRenderer or Image (stepped)
enum class TrackProperty { Position, Scale, Rotation, Color, Alpha, Active, Sprite };

template <>
struct EnumNames<TrackProperty> {
    static constexpr const char* names[] = {"position", "scale", "rotation", "color", "alpha", "active", "sprite"};
};

// Linear: values between two keys are blended by time. Step: a key's value holds until the next key.
enum class Interpolation { Linear, Step };

template <>
struct EnumNames<Interpolation> {
    static constexpr const char* names[] = {"linear", "step"};
};

struct Keyframe {
    float time = 0;
    std::array<float, 4> value{};   // numbers, a colour (r, g, b, a) or the flag (1 or 0)
    std::shared_ptr<Sprite> sprite;  // sprite tracks
};

// One animated property of one object, reached from the animator's object by a relative path.
struct AnimationTrack {
    std::string path;       // "" for the animator's own object, else "Child" or "Child/Grandchild"
    TrackProperty property = TrackProperty::Position;
    std::string component;  // colour, alpha and sprite: "SpriteRenderer", "Image" or "Text"; empty for the first
    int axes = 2;           // position and scale: how many of x, y, z the keys set
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys;  // in time order, at least one

    bool Stepped() const {
        return interpolation == Interpolation::Step || property == TrackProperty::Active ||
               property == TrackProperty::Sprite;
    }
    // The last key at or before `time` (the first key before it starts).
    const Keyframe& KeyAt(float time) const;
    // The value at `time`; before the first key it is the first key's, after the last the last key's.
    std::array<float, 4> Sample(float time) const;
};

}  // namespace platform
