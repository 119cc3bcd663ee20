/*
 * Enters the interface's component types in the registry, each under a name equal to its class
 * name.
 */
#include "platform/ui/register_ui.hpp"

#include "platform/data/registry.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/key_shortcut.hpp"
#include "platform/ui/panel.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/toggle_group.hpp"

namespace platform {

void RegisterUi(Registry& registry) {
    // Graphic and Selectable are abstract and get no entry of their own; OverlayButton has none
    // because it is built by code and never named in data.
    registry.Add<Canvas>("Canvas");
    registry.Add<RectTransform>("RectTransform");
    registry.Add<Text>("Text");
    registry.Add<Image>("Image");
    registry.Add<Button>("Button");
    registry.Add<Toggle>("Toggle");
    registry.Add<ToggleGroup>("ToggleGroup");
    registry.Add<Panel>("Panel");
    registry.Add<KeyShortcut>("KeyShortcut");
}

}  // namespace platform
