#include "platform/ui/modal_overlay.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/code_widgets.hpp"
#include "platform/ui/panel.hpp"

namespace platform {

GameObject& ModalOverlay::Open() {
    Close();
    GameObject& object = world.CreateObject(look.rootName);
    world.DontDestroyOnLoad(object);
    auto& canvas = object.AddComponent<Canvas>();
    canvas.referenceResolution = {kCanvasWidth, kCanvasHeight};
    // The whole reference size fits whatever the window's shape, as the game's own canvases do: a screen
    // matched by its width alone grows past the height of a landscape window.
    canvas.screenMatchMode = ScreenMatchMode::Expand;
    canvas.sortingOrder = look.sortingOrder;
    auto& shade = object.AddComponent<Panel>();
    shade.color = look.backdrop;
    shade.claimsInput = true;
    root = &object;
    panel = &shade;
    return object;
}

void ModalOverlay::BackPresses(OverlayButton& button) {
    if (Panel* shown = panel.get()) platform::BackPresses(*shown, button);
}

void ModalOverlay::Close() {
    if (GameObject* object = root.get(); object && !object->IsDestroyed()) world.Destroy(*object);
    root.reset();
    panel.reset();
}

}  // namespace platform
