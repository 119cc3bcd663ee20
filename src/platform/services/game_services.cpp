/*
 * Builds a world's game-services platform and keeps it as one service in that world. Create
 * settles the address, MakePlatform constructs the online or the local platform for it, and
 * Install puts the result in the world's slot, where Of finds it on later calls. A second Create
 * swaps the platform inside that slot and adds no second service.
 */
#include "platform/services/game_services.hpp"

#include "platform/core/data_folder.hpp"
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/render/sprite.hpp"
#include "platform/core/log.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/services/online/account_file.hpp"
#include "platform/services/online/http_game_services.hpp"

#include <memory>
#include <optional>
#include <string>

namespace platform {

namespace {

// Holds the world's platform under one type, whichever platform it is.
class GameServicesSlot : public Service {
public:
    explicit GameServicesSlot(std::unique_ptr<GameServices> platform) : platform(std::move(platform)) {}
    // Must not be null once installed: Of and Install dereference it without a check.
    std::unique_ptr<GameServices> platform;
};

// The online platform when the settings or the command line name a server, else the device's own.
std::unique_ptr<GameServices> MakePlatform(World& world, ServicesSettings settings, const std::string& url) {
    // These stay null when the world has no Assets or a path is empty. The paths are read before
    // `settings` is moved into the platform below.
    std::shared_ptr<Sprite> panel, primary, secondary;
    if (auto* assets = world.FindService<Assets>()) {
        auto sprite = [assets](const std::string& path) { return path.empty() ? nullptr : assets->Load<Sprite>(path); };
        panel = sprite(settings.panelSprite);
        primary = sprite(settings.primaryButtonSprite);
        secondary = sprite(settings.secondaryButtonSprite);
    }
    const auto* folder = world.FindService<DataFolder>();
    if (url.empty()) {
        auto local = std::make_unique<LocalGameServices>(
            world, std::move(settings), folder ? folder->File(ServicesDatabase::kFileName) : std::filesystem::path());
        local->SetLook({panel, primary, secondary});
        return local;
    }
    Log::Info("GameServices: the online platform at " + url);
    HttpGameServices::Options options{url, folder ? folder->File(AccountFile::kFileName) : std::filesystem::path()};
    auto online = std::make_unique<HttpGameServices>(world, std::move(settings), std::move(options));
    online->SetLook({panel, primary, secondary});
    return online;
}

}  // namespace

GameServices& GameServices::Of(World& world) {
    if (auto* slot = world.FindService<GameServicesSlot>()) return *slot->platform;
    return Create(world, ServicesSettings{}, std::nullopt);
}

GameServices& GameServices::Create(World& world, ServicesSettings settings, const std::optional<std::string>& url) {
    // Copied before `settings` is moved from in the next line. A given but empty `url` still wins
    // over the section's address, so it selects the local platform.
    const std::string chosen = url ? *url : settings.url;
    return Install(world, MakePlatform(world, std::move(settings), chosen));
}

// A replaced platform is destroyed here, so references handed out for it earlier dangle; ask Of
// again after a swap.
GameServices& GameServices::Install(World& world, std::unique_ptr<GameServices> platform) {
    if (auto* slot = world.FindService<GameServicesSlot>()) {
        // The one it replaces leaves the frame before the new one is handed out.
        slot->platform = std::move(platform);
        return *slot->platform;
    }
    return *world.AddService<GameServicesSlot>(std::move(platform)).platform;
}

}  // namespace platform
