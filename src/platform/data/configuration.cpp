/*
 * Parses the config file, reads it through the given sections and hands the result to the world as
 * a service, where Of finds it. The service is added after reading succeeds, so a load that throws
 * adds none.
 */
#include "platform/data/configuration.hpp"

#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/config_sections.hpp"
#include "platform/data/load_context.hpp"
#include "platform/data/scene_loader.hpp"

namespace platform {

const Configuration& Configuration::Load(World& world, Assets& assets, const ConfigSections& sections) {
    const nlohmann::json file = SceneLoader::ParseFile(assets, Assets::kConfigFile);
    LoadContext ctx(world, assets, Assets::kConfigFile);
    return world.AddService<Configuration>(sections.Read(file, ctx));
}

const Configuration* Configuration::Of(const World& world) { return world.FindService<Configuration>(); }

}  // namespace platform
