/*
 * Declares the one call that registers the ad types.
 */
#pragma once

namespace platform {
class Registry;
}

namespace game {

void RegisterAds(platform::Registry& registry);

}  // namespace game
