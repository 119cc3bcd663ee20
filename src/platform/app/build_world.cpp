#include "platform/app/build_world.hpp"

#include "platform/animation/animation_system.hpp"
#include "platform/core/connectivity.hpp"
#include "platform/core/data_folder.hpp"
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/load_error.hpp"
#include "platform/data/registry.hpp"
#include "platform/data/scene_loader.hpp"
#include "platform/device/device.hpp"
#include "platform/host/app_host.hpp"
#include "platform/input/input.hpp"
#include "platform/input/script_player.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/services_choice.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/ui/widget_locator.hpp"

#include <string>
#include <vector>

namespace platform {

namespace {

void RegisterBuildList(World& world, const Registry& types, const nlohmann::json& config) {
    Assets& assets = *world.FindService<Assets>();
    const std::string file = Assets::kConfigFile;
    if (!config.is_object()) throw LoadError(file, "", "expected an object with a list \"scenes\"");
    if (!config.contains("scenes")) throw LoadError(file, "", "expected a list \"scenes\" of scene files");
    const nlohmann::json& scenes = config["scenes"];
    if (!scenes.is_array() || scenes.empty())
        throw LoadError(file, "/scenes", "expected a non-empty list of scene files");
    std::vector<std::string> files;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        if (!scenes[i].is_string() || scenes[i].get<std::string>().empty())
            throw LoadError(file, "/scenes/" + std::to_string(i), "expected a scene file path such as \"scenes/menu.json\"");
        files.push_back(scenes[i].get<std::string>());
    }
    SceneLoader::RegisterBuildList(world, assets, types, files);
}

void ApplyNetworkSetting(World& world, const nlohmann::json& config, bool offline) {
    if (config.contains("offline")) {
        if (!config["offline"].is_boolean()) throw LoadError(Assets::kConfigFile, "/offline", "expected true or false");
        offline = offline || config["offline"].get<bool>();
    }
    world.GetOrAddService<Connectivity>().offline = offline;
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
    const nlohmann::json config = SceneLoader::ParseFile(*world->FindService<Assets>(), Assets::kConfigFile);
    RegisterBuildList(*world, *settings.types, config);
    ApplyNetworkSetting(*world, config, settings.offline);
    if (settings.services) world->AddService<ServicesChoice>(*world).url = settings.services;
    AddFrameServices(*world, settings);
    return world;
}

}  // namespace platform
