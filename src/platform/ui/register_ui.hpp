#pragma once

namespace platform {

class Registry;

// "Canvas", "RectTransform", "Text", "Image", "Button", "Toggle", "ToggleGroup", "Panel".
void RegisterUi(Registry& registry);

}  // namespace platform
