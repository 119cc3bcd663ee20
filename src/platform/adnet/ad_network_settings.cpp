/*
 * Ties each setting to its key in the config and fills the struct through that one description, so
 * a new setting must be listed in Describe before the config can change it.
 */
#include "platform/adnet/ad_network_settings.hpp"

#include "platform/data/struct_fields.hpp"

namespace platform {

void AdNetworkSettings::Describe(StructFields<AdNetworkSettings>& s) {
    // Up to ten minutes: a longer wait would only ever look like a network that never answers.
    constexpr double kLongest = 600000;
    s.Name("AdNetworkSettings")
        .Field("loadDelayMs", &AdNetworkSettings::loadDelayMs, Milliseconds(kLongest))
        .Field("closeButtonDelayMs", &AdNetworkSettings::closeButtonDelayMs, Milliseconds(kLongest))
        .Field("videoLengthMs", &AdNetworkSettings::videoLengthMs, Milliseconds(kLongest))
        .Field("bannerPicture", &AdNetworkSettings::bannerPicture)
        .Field("pictures", &AdNetworkSettings::pictures)
        .Field("closeButtonPicture", &AdNetworkSettings::closeButtonPicture);
}

AdNetworkSettings AdNetworkSettings::FromJson(const nlohmann::json& adNetwork, LoadContext& ctx) {
    AdNetworkSettings settings;
    // Read fills a struct that already holds its in-class defaults, which is why a field the
    // object leaves out keeps its default value.
    if (!adNetwork.is_null()) FieldCodec<AdNetworkSettings>::Read(adNetwork, settings, ctx);
    return settings;
}

}  // namespace platform
