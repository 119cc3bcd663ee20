/*
 * Copies the sprite of the chooser's selected skin item into the Image on its own object at each
 * update, so a change of choice needs no message to reach it.
 */
#include "menus/menu_character.hpp"

#include "menus/skins_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/ui/image.hpp"

namespace game {

void MenuCharacter::Describe(platform::TypeBuilder<MenuCharacter>&) {}

void MenuCharacter::Update(float) {
    const SkinsManager* chooser = SkinsManager::instance.get();
    auto* picture = GetComponent<platform::Image>();
    if (!chooser || !chooser->selectedDiz || !picture) return;
    const auto* chosen = chooser->selectedDiz->GetComponent<platform::Image>();
    if (chosen && chosen->sprite) picture->sprite = chosen->sprite;
}

}  // namespace game
