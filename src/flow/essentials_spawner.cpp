/*
 * Copies the listed templates into the world as the spawner is created, skipping empty references.
 * List order is creation order, and so decides which manager subscribes to the run events first.
 */
#include "flow/essentials_spawner.hpp"

#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"

namespace game {

void EssentialsSpawner::Describe(platform::TypeBuilder<EssentialsSpawner>& t) {
    t.Field("LoadTimes", &EssentialsSpawner::LoadTimes).Field("essentials", &EssentialsSpawner::essentials);
}

void EssentialsSpawner::OnCreate() {
    if (LoadTimes == 1)
        for (const platform::TemplateRef& essential : essentials)
            if (essential) world().Instantiate(*essential);
    LoadTimes = 2;
}

}  // namespace game
