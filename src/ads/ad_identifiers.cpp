#include "ads/ad_identifiers.hpp"

#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/load_error.hpp"
#include "platform/data/scene_loader.hpp"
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
    s.Name("AdIdentifiers")
        .Required("applicationId", &AdIdentifiers::applicationId, NonEmptyText("identifier"))
        .Required("testDevice", &AdIdentifiers::testDevice, TestDeviceId())
        .Required("production", &AdIdentifiers::production)
        .Required("sample", &AdIdentifiers::sample);
}

AdIdentifiers AdIdentifiers::Of(platform::World& world) {
    auto* assets = world.FindService<platform::Assets>();
    if (!assets) throw LoadError(Assets::kConfigFile, "/ads", "expected the advertising identifiers, but there are no assets");
    const nlohmann::json config = platform::SceneLoader::ParseFile(*assets, Assets::kConfigFile);
    if (!config.is_object() || !config.contains("ads"))
        throw LoadError(Assets::kConfigFile, "/ads", "expected the advertising identifiers");
    platform::LoadContext ctx(world, *assets, Assets::kConfigFile);
    auto scope = ctx.Enter("ads");
    AdIdentifiers ids;
    platform::FieldCodec<AdIdentifiers>::Read(config["ads"], ids, ctx);
    return ids;
}

}  // namespace game
