/*
 * Lets data files create the two ad components by name, and has the "ads" section read by
 * AdIdentifiers::FromJson.
 */
#include "ads/register_ads.hpp"

#include "ads/ad_identifiers.hpp"
#include "ads/ad_mob_manager.hpp"
#include "ads/google_mobile_ads_demo_script.hpp"
#include "platform/data/registry.hpp"

namespace game {

void RegisterAds(platform::Registry& registry) {
    registry.Add<AdMobManager>("AdMobManager");
    registry.Add<GoogleMobileAdsDemoScript>("GoogleMobileAdsDemoScript");
    registry.Sections().Add<AdIdentifiers>("ads", AdIdentifiers::FromJson);
}

}  // namespace game
