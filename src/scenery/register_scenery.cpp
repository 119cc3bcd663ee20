/*
 * Adds both scenery components to the registry under the string names that identify them there.
 */
#include "scenery/register_scenery.hpp"

#include "platform/data/registry.hpp"
#include "scenery/background.hpp"
#include "scenery/scrolling_background.hpp"

namespace game {

void RegisterScenery(platform::Registry& registry) {
    registry.Add<ScrollingBackground>("ScrollingBackground");
    registry.Add<Background>("Background");
}

}  // namespace game
