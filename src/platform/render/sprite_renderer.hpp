#pragma once

#include "platform/core/color.hpp"
#include "platform/render/bounds.hpp"
#include "platform/render/renderable.hpp"

#include <memory>

namespace platform {

class Sprite;
template <class T>
class TypeBuilder;

// Draws a sprite at its object's transform. Drawn size in world units = sprite.worldSize() x the
// transform's world scale; the sprite's centre sits on the object's position.
class SpriteRenderer : public Renderable {
public:
    static void Describe(TypeBuilder<SpriteRenderer>& t);

    std::shared_ptr<Sprite> sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;

    // The world-space box around the drawn sprite (rotation included); empty when nothing is drawn.
    Bounds bounds() const;

    void CollectWorld(WorldBatch& batch) const override;
};

}  // namespace platform
