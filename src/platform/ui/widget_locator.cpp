/*
 * Takes the centre of a widget's rectangle through UiSystem's own placement, covers and canvas
 * scale included, after turning away hidden widgets and disabled canvases, which Place itself does
 * not test for.
 */
#include "platform/ui/widget_locator.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/ui/widget_placement.hpp"

namespace platform {

std::optional<Vec2> WidgetScreenCenter(World& world, GameObject& widget) {
    if (!widget.activeInHierarchy() || widget.IsDestroyed()) return std::nullopt;
    const Canvas* canvas = RootCanvasOf(widget);
    if (!canvas || !canvas->enabled) return std::nullopt;
    auto placed = world.GetOrAddService<UiSystem>().Place(widget);
    if (!placed) return std::nullopt;
    return placed->ScreenPoint(placed->rect.Center());
}

}  // namespace platform
