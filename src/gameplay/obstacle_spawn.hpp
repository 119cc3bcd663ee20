#pragma once

#include "platform/core/component.hpp"
#include "platform/data/json_template.hpp"
#include "platform/data/type_builder.hpp"

namespace game {

// A spawn point inside an obstacle layout: creates its obstacle where it stands when it starts.
class ObstacleSpawn : public platform::Component {
public:
    platform::TemplateRef obstacle;

    void Start() override;

    static void Describe(platform::TypeBuilder<ObstacleSpawn>& t);
};

}  // namespace game
