#include "platform/ui/widget_locator.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/ui/widget_placement.hpp"

namespace platform {

std::optional<Vec2> WidgetScreenCenter(World& world, GameObject& widget) {
    if (!widget.activeInHierarchy() || widget.IsDestroyed()) return std::nullopt;
    auto placed = PlaceWidget(widget, world.GetOrAddService<UiSystem>().ScreenSize());
    if (!placed) return std::nullopt;
    return placed->ScreenPoint(placed->rect.Center());
}

}  // namespace platform
