#pragma once

namespace platform {

class Registry;

// "Canvas", "RectTransform", "Text", "Image", "Button", "Toggle", "ToggleGroup", "Panel", "KeyShortcut".
void RegisterUi(Registry& registry);

}  // namespace platform
