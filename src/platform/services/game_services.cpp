#include "platform/services/game_services.hpp"

#include "platform/core/data_folder.hpp"
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/load_context.hpp"
#include "platform/data/scene_loader.hpp"
#include "platform/render/sprite.hpp"
#include "platform/core/log.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/services/online/account_file.hpp"
#include "platform/services/online/http_game_services.hpp"
#include "platform/services/services_choice.hpp"

#include <memory>

namespace platform {

namespace {

// Holds the world's platform under one type, whichever platform it is.
class GameServicesSlot : public Service {
public:
    explicit GameServicesSlot(std::unique_ptr<GameServices> platform) : platform(std::move(platform)) {}
    std::unique_ptr<GameServices> platform;
};

// The online platform when the command line or config.json names a server, else the device's own.
std::unique_ptr<GameServices> MakePlatform(World& world) {
    ServicesSettings settings;
    std::shared_ptr<Sprite> panel, primary, secondary;
    if (auto* assets = world.FindService<Assets>()) {
        const nlohmann::json config = SceneLoader::ParseFile(*assets, Assets::kConfigFile);
        if (config.is_object() && config.contains("services")) {
            LoadContext ctx(world, *assets, Assets::kConfigFile);
            auto scope = ctx.Enter("services");
            settings = ServicesSettings::FromJson(config["services"], ctx);
        }
        auto sprite = [assets](const std::string& path) { return path.empty() ? nullptr : assets->Load<Sprite>(path); };
        panel = sprite(settings.panelSprite);
        primary = sprite(settings.primaryButtonSprite);
        secondary = sprite(settings.secondaryButtonSprite);
    }
    const auto* folder = world.FindService<DataFolder>();
    const auto* choice = world.FindService<ServicesChoice>();
    const std::string url = choice && choice->url ? *choice->url : settings.url;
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
    return Install(world, MakePlatform(world));
}

GameServices& GameServices::Install(World& world, std::unique_ptr<GameServices> platform) {
    return *world.AddService<GameServicesSlot>(std::move(platform)).platform;
}

}  // namespace platform
