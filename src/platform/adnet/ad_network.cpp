#include "platform/adnet/ad_network.hpp"

#include "platform/adnet/local_ad_network.hpp"
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/load_context.hpp"
#include "platform/data/scene_loader.hpp"

namespace platform {

namespace {

// Holds the world's network under one type, whichever network it is.
class AdNetworkSlot : public Service {
public:
    explicit AdNetworkSlot(std::unique_ptr<AdNetwork> network) : network(std::move(network)) {}
    std::unique_ptr<AdNetwork> network;
};

std::unique_ptr<AdNetwork> MakeLocalNetwork(World& world) {
    AdNetworkSettings settings;
    if (auto* assets = world.FindService<Assets>()) {
        const nlohmann::json config = SceneLoader::ParseFile(*assets, Assets::kConfigFile);
        if (config.is_object() && config.contains("adNetwork")) {
            LoadContext ctx(world, *assets, Assets::kConfigFile);
            auto scope = ctx.Enter("adNetwork");
            settings = AdNetworkSettings::FromJson(config["adNetwork"], ctx);
        }
    }
    return std::make_unique<LocalAdNetwork>(world, std::move(settings));
}

}  // namespace

AdNetwork& AdNetwork::Of(World& world) {
    if (auto* slot = world.FindService<AdNetworkSlot>()) return *slot->network;
    return Install(world, MakeLocalNetwork(world));
}

AdNetwork& AdNetwork::Install(World& world, std::unique_ptr<AdNetwork> network) {
    return *world.AddService<AdNetworkSlot>(std::move(network)).network;
}

}  // namespace platform
