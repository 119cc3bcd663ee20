/*
 * Polls the input service every frame and turns a press of the configured key into a click on the
 * selectable beside it; an empty key name or a missing service or widget does nothing.
 */
#include "gameplay/key_shortcut.hpp"

#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/selectable.hpp"

namespace game {

void KeyShortcut::Describe(platform::TypeBuilder<KeyShortcut>& t) { t.Field("key", &KeyShortcut::key); }

void KeyShortcut::Update(float) {
    auto* input = world().FindService<platform::Input>();
    if (!input || key.empty() || !input->GetKeyDown(key)) return;
    auto* widget = GetComponent<platform::Selectable>();
    if (widget && widget->IsInteractable()) widget->Click();
}

}  // namespace game
