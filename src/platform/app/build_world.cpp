#include "platform/app/build_world.hpp"

#include "platform/adnet/ad_network.hpp"
#include "platform/animation/animation_system.hpp"
#include "platform/app/offline_setting.hpp"
#include "platform/core/connectivity.hpp"
#include "platform/core/data_folder.hpp"
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/configuration.hpp"
#include "platform/data/load_error.hpp"
#include "platform/data/registry.hpp"
#include "platform/data/scene_build_list.hpp"
#include "platform/data/scene_loader.hpp"
#include "platform/device/device.hpp"
#include "platform/host/app_host.hpp"
#include "platform/input/input.hpp"
#include "platform/input/script_player.hpp"
#include "platform/physics/collision_layers.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/game_services.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/ui/widget_locator.hpp"

namespace platform {

namespace {

// The "scenes" section is the one every game needs: without it there is nothing to load.
void RegisterBuildList(World& world, const Registry& types, const Configuration& config) {
    const auto* list = config.Find<SceneBuildList>();
    if (!list) throw LoadError(Assets::kConfigFile, "", "expected a list \"scenes\" of scene files");
    SceneLoader::RegisterBuildList(world, *world.FindService<Assets>(), types, list->files);
}

void ApplyNetworkSetting(World& world, const Configuration& config, bool offline) {
    if (const auto* setting = config.Find<OfflineSetting>()) offline = offline || setting->offline;
    world.GetOrAddService<Connectivity>().offline = offline;
}

// The services made from the configuration, before any window opens: collision layers (read by every
// scene that names a layer), the game-services platform (the command line's server before the
// section's), the ad network. A section the file lacks gives the defaults.
void AddConfiguredServices(World& world, const Configuration& config, const WorldSettings& settings) {
    const auto* layers = config.Find<CollisionLayers>();
    world.AddService<CollisionLayers>(layers ? *layers : CollisionLayers());
    const auto* services = config.Find<ServicesSettings>();
    GameServices::Create(world, services ? *services : ServicesSettings{}, settings.services);
    const auto* adNetwork = config.Find<AdNetworkSettings>();
    AdNetwork::Create(world, adNetwork ? *adNetwork : AdNetworkSettings{});
}

// Each service joins the frame at its own phase (FramePhase), so the order of the lines below is the
// order of creation only: the renderer comes before the interface, which draws through it, and the host
// before the Device, which it provides.
void AddFrameServices(World& world, const WorldSettings& settings) {
    RenderBackend* backend = settings.backend;
    ScriptPlayer::KeyNames keyNames;
    if (settings.openHost) {
        AppHost& host = settings.openHost(world);
        host.Attach(world);
        backend = &host.Backend();
        keyNames = [&host](std::string_view name) { return host.KeyName(name); };
    }
    world.GetOrAddService<Input>();
    Device& device = world.GetOrAddService<Device>();
    if (!settings.language.empty()) device.SetLanguageOverride(settings.language);
    if (!settings.script.empty())
        world.AddService<ScriptPlayer>(world, ScriptPlayer::LoadFile(settings.script, keyNames), WidgetScreenCenter);
    if (backend) world.AddService<Renderer>(world, *backend);
    world.GetOrAddService<UiSystem>();
    world.GetOrAddService<PhysicsWorld>();
    world.GetOrAddService<AnimationSystem>();
    if (settings.audio) world.AddService<AudioDevice>(world, *settings.audio);
}

}  // namespace

std::unique_ptr<World> BuildWorld(const WorldSettings& settings) {
    auto world = std::make_unique<World>();
    world->types = settings.types;
    world->random.Seed(settings.seed);
    world->AddService<Assets>(*world, settings.assetsDir, settings.types);
    world->AddService<DataFolder>(settings.dataDir);
    const Configuration& config = Configuration::Load(*world, *world->FindService<Assets>(), settings.types->Sections());
    RegisterBuildList(*world, *settings.types, config);
    ApplyNetworkSetting(*world, config, settings.offline);
    AddConfiguredServices(*world, config, settings);
    AddFrameServices(*world, settings);
    return world;
}

}  // namespace platform
