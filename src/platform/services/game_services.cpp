#include "platform/services/game_services.hpp"

#include "platform/core/data_folder.hpp"
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/load_context.hpp"
#include "platform/data/scene_loader.hpp"
#include "platform/render/sprite.hpp"
#include "platform/services/local_game_services.hpp"

#include <memory>

namespace platform {

namespace {

// Holds the world's platform under one type, whichever platform it is.
class GameServicesSlot : public Service {
public:
    explicit GameServicesSlot(std::unique_ptr<GameServices> platform) : platform(std::move(platform)) {}
    std::unique_ptr<GameServices> platform;
};

constexpr const char* kConfigFile = "config.json";

std::unique_ptr<GameServices> MakeLocalPlatform(World& world) {
    ServicesSettings settings;
    std::shared_ptr<Sprite> panel, primary, secondary;
    if (auto* assets = world.FindService<Assets>()) {
        const nlohmann::json config = SceneLoader::ParseFile(*assets, kConfigFile);
        if (config.is_object() && config.contains("services")) {
            LoadContext ctx(world, *assets, kConfigFile);
            auto scope = ctx.Enter("services");
            settings = ServicesSettings::FromJson(config["services"], ctx);
        }
        auto sprite = [assets](const std::string& path) { return path.empty() ? nullptr : assets->Load<Sprite>(path); };
        panel = sprite(settings.panelSprite);
        primary = sprite(settings.primaryButtonSprite);
        secondary = sprite(settings.secondaryButtonSprite);
    }
    const auto* folder = world.FindService<DataFolder>();
    auto platform = std::make_unique<LocalGameServices>(
        world, std::move(settings), folder ? folder->File(ServicesDatabase::kFileName) : std::filesystem::path());
    platform->SetLook({panel, primary, secondary});
    return platform;
}

}  // namespace

GameServices& GameServices::Of(World& world) {
    if (auto* slot = world.FindService<GameServicesSlot>()) return *slot->platform;
    return Install(world, MakeLocalPlatform(world));
}

GameServices& GameServices::Install(World& world, std::unique_ptr<GameServices> platform) {
    return *world.AddService<GameServicesSlot>(std::move(platform)).platform;
}

}  // namespace platform
