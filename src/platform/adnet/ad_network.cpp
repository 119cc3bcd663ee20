#include "platform/adnet/ad_network.hpp"

#include "platform/adnet/local_ad_network.hpp"
#include "platform/core/world.hpp"

namespace platform {

namespace {

// Holds the world's network under one type, whichever network it is.
class AdNetworkSlot : public Service {
public:
    explicit AdNetworkSlot(std::unique_ptr<AdNetwork> network) : network(std::move(network)) {}
    std::unique_ptr<AdNetwork> network;
};

}  // namespace

AdNetwork& AdNetwork::Of(World& world) {
    if (auto* slot = world.FindService<AdNetworkSlot>()) return *slot->network;
    return Create(world, AdNetworkSettings{});
}

AdNetwork& AdNetwork::Create(World& world, AdNetworkSettings settings) {
    return Install(world, std::make_unique<LocalAdNetwork>(world, std::move(settings)));
}

AdNetwork& AdNetwork::Install(World& world, std::unique_ptr<AdNetwork> network) {
    if (auto* slot = world.FindService<AdNetworkSlot>()) {
        // The one it replaces leaves the frame before the new one is handed out.
        slot->network = std::move(network);
        return *slot->network;
    }
    return *world.AddService<AdNetworkSlot>(std::move(network)).network;
}

}  // namespace platform
