#pragma once

#include "platform/core/component.hpp"
#include "platform/data/json_template.hpp"

#include <vector>

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

// Fills its scene with copies of object templates when it is created, once per spawner object.
class EssentialsSpawner : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<EssentialsSpawner>& t);

    // 1: copy the templates at creation; any other value set in the scene turns the copying off.
    int LoadTimes = 1;
    std::vector<platform::TemplateRef> essentials;

    void OnCreate() override;
};

}  // namespace game
