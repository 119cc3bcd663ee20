#include "platform/app/platform_types.hpp"

#include "platform/adnet/ad_network_settings.hpp"
#include "platform/animation/register_animation.hpp"
#include "platform/app/offline_setting.hpp"
#include "platform/data/registry.hpp"
#include "platform/data/scene_build_list.hpp"
#include "platform/physics/register_physics.hpp"
#include "platform/render/register_render.hpp"
#include "platform/services/services_settings.hpp"
#include "platform/sound/register_sound.hpp"
#include "platform/ui/register_ui.hpp"

namespace platform {

namespace {

// The sections of config.json that the runner itself reads and makes services from (the physics
// subsystem adds its collision layers in its own list).
void RegisterRunnerSections(ConfigSections& sections) {
    sections.Add<SceneBuildList>("scenes", SceneBuildList::FromJson);
    sections.Add<OfflineSetting>("offline", OfflineSetting::FromJson);
    sections.Add<ServicesSettings>("services", ServicesSettings::FromJson);
    sections.Add<AdNetworkSettings>("adNetwork", AdNetworkSettings::FromJson);
}

}  // namespace

void RegisterPlatformTypes(Registry& registry) {
    RegisterPhysics(registry);
    RegisterRender(registry);
    RegisterUi(registry);
    RegisterAnimation(registry);
    RegisterSound(registry);
    RegisterRunnerSections(registry.Sections());
}

}  // namespace platform
