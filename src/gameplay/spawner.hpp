#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/data/json_template.hpp"
#include "platform/data/type_builder.hpp"

#include <vector>

namespace game {

class Player;

// Once the countdown is over, copies a randomly chosen obstacle template at its own position, at an
// interval that shrinks by `timeDecrease` after every spawn while it is above `minTime`.
class Spawner : public platform::Component {
public:
    float startTimeBtwSpawns = 0;
    float timeDecrease = 0;
    float minTime = 0;
    std::vector<platform::TemplateRef> obstacleTemplate;

    float timeBtwSpawns = 0;
    platform::Ref<Player> playerRef;

    void Start() override;
    void Update(float dt) override;

    static void Describe(platform::TypeBuilder<Spawner>& t);

private:
    void Spawn();
};

}  // namespace game
