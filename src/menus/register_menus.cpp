/*
 * Binds each menu component class to the name under which the registry knows it. A new menu
 * component needs a line here, and a changed string no longer matches data that uses the old name.
 */
#include "menus/register_menus.hpp"

#include "locale/localized_text.hpp"
#include "menus/game_over_panel.hpp"
#include "menus/menu_character.hpp"
#include "menus/menu_notices.hpp"
#include "menus/notice.hpp"
#include "menus/play_achievements.hpp"
#include "menus/sign_in_warning.hpp"
#include "menus/skins_manager.hpp"
#include "menus/ui.hpp"
#include "platform/data/registry.hpp"

namespace game {

void RegisterMenus(platform::Registry& registry) {
    registry.Add<UI>("UI");
    registry.Add<SkinsManager>("SkinsManager");
    registry.Add<LocalizedText>("LocalizedText");
    registry.Add<SignInWarning>("SignInWarning");
    registry.Add<MenuCharacter>("MenuCharacter");
    registry.Add<Notice>("Notice");
    registry.Add<MenuNotices>("MenuNotices");
    registry.Add<GameOverPanel>("GameOverPanel");
    registry.Add<PlayAchievements>("PlayAchievements");
}

}  // namespace game
