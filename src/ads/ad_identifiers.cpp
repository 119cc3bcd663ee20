/*
 * Declares which advertising identifiers the configuration must hold, reads them from JSON and
 * hands them out for a world. The Describe functions list the required fields with their checks,
 * and FromJson fills a value through the platform's codec. Of parses nothing: it looks up the
 * value the configuration already holds.
 */
#include "ads/ad_identifiers.hpp"

#include "platform/data/assets.hpp"
#include "platform/data/configuration.hpp"
#include "platform/data/load_error.hpp"
#include "platform/data/struct_fields.hpp"

#include <algorithm>
#include <cctype>

namespace game {

namespace {

using platform::Assets;
using platform::LoadError;
using platform::NonEmptyText;

platform::FieldCheck<std::string> TestDeviceId() {
    return {"32 lowercase hexadecimal digits", [](const std::string& id) {
                return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
                           // The cast is needed because isdigit is undefined for a negative char.
                           // A to F in capitals are refused.
                           return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
                       });
            }};
}

}  // namespace

void AdIdentifiers::Units::Describe(platform::StructFields<Units>& s) {
    s.Name("AdUnits")
        .Required("banner", &Units::banner, NonEmptyText("identifier"))
        .Required("interstitial", &Units::interstitial, NonEmptyText("identifier"))
        .Required("rewardedVideo", &Units::rewardedVideo, NonEmptyText("identifier"));
}

void AdIdentifiers::Describe(platform::StructFields<AdIdentifiers>& s) {
    // The two unit sets have no check here, since Units::Describe puts one on each of their texts.
    s.Name("AdIdentifiers")
        .Required("applicationId", &AdIdentifiers::applicationId, NonEmptyText("identifier"))
        .Required("testDevice", &AdIdentifiers::testDevice, TestDeviceId())
        .Required("production", &AdIdentifiers::production)
        .Required("sample", &AdIdentifiers::sample);
}

AdIdentifiers AdIdentifiers::FromJson(const nlohmann::json& ads, platform::LoadContext& ctx) {
    AdIdentifiers ids;
    platform::FieldCodec<AdIdentifiers>::Read(ads, ids, ctx);
    return ids;
}

AdIdentifiers AdIdentifiers::Of(const platform::World& world) {
    const platform::Configuration* config = platform::Configuration::Of(world);
    // A world without a configuration and a configuration without identifiers both end as null,
    // and so in the same error.
    const AdIdentifiers* ids = config ? config->Find<AdIdentifiers>() : nullptr;
    if (!ids) throw LoadError(Assets::kConfigFile, "/ads", "expected the advertising identifiers");
    return *ids;
}

}  // namespace game
