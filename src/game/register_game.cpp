/*
 * Hands one registry to each subsystem's register function in turn, so a component type added
 * inside a subsystem needs no change here, while a new subsystem needs its own call.
 */
#include "game/register_game.hpp"

#include "ads/register_ads.hpp"
#include "audio/register_audio.hpp"
#include "flow/register_flow.hpp"
#include "gameplay/register_gameplay.hpp"
#include "menus/register_menus.hpp"
#include "net/register_net.hpp"
#include "persistence/register_persistence.hpp"
#include "scenery/register_scenery.hpp"

namespace game {

void RegisterGame(platform::Registry& registry) {
    RegisterFlow(registry);
    RegisterAudio(registry);
    RegisterGameplay(registry);
    RegisterScenery(registry);
    RegisterPersistence(registry);
    RegisterMenus(registry);
    RegisterNet(registry);
    RegisterAds(registry);
}

}  // namespace game
