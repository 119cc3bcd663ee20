/*
 * Turns a picture into a single quad on the draw list, fitted by DrawnRect and coloured by the
 * placement's tint.
 */
#include "platform/ui/image.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_draw_context.hpp"
#include "platform/ui/widget_placement.hpp"

#include <algorithm>

namespace platform {

Rect Image::DrawnRect(const Rect& area) const {
    Vec2 size = area.Size();
    // Without a sprite there are no proportions to keep, and a zero sprite size would divide by
    // zero below.
    if (!preserveAspect || !sprite || sprite->pixelSize().x <= 0 || sprite->pixelSize().y <= 0 || size.y <= 0)
        return area;
    Vec2 own = sprite->pixelSize();
    // A 200x100 sprite in a 100x100 area gives min(0.5, 1) = 0.5, so it is drawn 100x50, centred.
    float fit = std::min(size.x / own.x, size.y / own.y);
    Vec2 drawn = own * fit;
    Vec2 min = area.Center() - drawn * 0.5f;
    return {min, min + drawn};
}

void Image::CollectDraws(UiDrawContext& ctx, const WidgetPlacement& placed) const {
    std::shared_ptr<const Sprite> shown = sprite;
    // Only the texture is swapped: DrawnRect still measures `sprite`, so the pressed picture fills
    // the same rectangle.
    if (const Selectable* s = gameObject().GetComponent<Selectable>(); s && s->ShowsPressed() && s->pressedSprite)
        shown = s->pressedSprite;
    DrawQuad quad = placed.Quad(DrawnRect(placed.rect), ctx.screen);
    quad.SetColor(color * placed.tint);
    if (shown) quad.texture = shown;
    quad.sortOrder = ctx.sortOrder;
    ctx.list.Add(std::move(quad));
}

}  // namespace platform
