/*
 * Creates obstacles on a timer that starts once the countdown is done. Update runs `timeBtwSpawns`
 * down and calls Spawn, which picks a template, restarts the timer and shortens the next interval.
 */
#include "gameplay/spawner.hpp"

#include "gameplay/countdown.hpp"
#include "gameplay/player.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"

namespace game {

void Spawner::Describe(platform::TypeBuilder<Spawner>& t) {
    // A zero or negative interval would spawn every frame. An interval below minTime is allowed: it
    // just never shrinks.
    t.Field("startTimeBtwSpawns", &Spawner::startTimeBtwSpawns, platform::PositiveNumber());
    t.Field("timeDecrease", &Spawner::timeDecrease, platform::NonNegativeNumber());
    t.Field("minTime", &Spawner::minTime, platform::PositiveNumber());
    t.Field("obstacleTemplate", &Spawner::obstacleTemplate);
    t.State("timeBtwSpawns", &Spawner::timeBtwSpawns);
    t.State("playerRef", &Spawner::playerRef);
}

void Spawner::Start() {
    timeBtwSpawns = startTimeBtwSpawns;
    playerRef = Player::Find(world());
}

void Spawner::Update(float dt) {
    if (!Countdown::instance || !Countdown::instance->isDone) return;
    // A dead player keeps this branch taken even after the timer has run out, so nothing more
    // spawns.
    if (timeBtwSpawns > 0 || (playerRef && playerRef->isDead)) {
        timeBtwSpawns -= dt;
        return;
    }
    Spawn();
}

void Spawner::Spawn() {
    if (obstacleTemplate.empty()) return;
    int index = world().random.Range(static_cast<int>(obstacleTemplate.size()));
    if (const auto& chosen = obstacleTemplate[static_cast<std::size_t>(index)])
        world().Instantiate(*chosen, transform().position(), 0);
    // Restarted even when the chosen entry is unset, which leaves a gap. The wait is set before
    // the shrink: a start of 2, a decrease of 0.5 and a minimum of 1 give waits of 2, 2, 1.5, 1
    // and 1.
    timeBtwSpawns = startTimeBtwSpawns;
    if (startTimeBtwSpawns > minTime) startTimeBtwSpawns -= timeDecrease;
}

}  // namespace game
