#pragma once

#include "platform/physics/collider2d.hpp"

namespace platform {

template <class T>
class TypeBuilder;

// A rectangular collision area, `size` wide and high around the object's position plus `offset`,
// scaled and rotated with the object.
class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};

    Vec2 AreaSize() const override { return size; }

    static void Describe(TypeBuilder<BoxCollider2D>& t);
};

}  // namespace platform
